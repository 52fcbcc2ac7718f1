#pragma once
// The game's application object: configures the view and the director at
// launch and runs the start scene; stops and restarts the frames and the
// music when the host goes to the background and comes back.

#include "engine/runtime/Application.h"

class CGameApp : public engine::Application {
public:
    CGameApp() = default;
    // Closes the sound device.
    ~CGameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
