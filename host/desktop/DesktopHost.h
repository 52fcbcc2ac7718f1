#pragma once
// The desktop host: owns the window (or none, headless), turns mouse, keys
// and window events into the library's entry points, runs the automation
// script and records the input. Exit status: 0 normal end, 1 no window,
// 2 bad arguments (unreadable script, unwritable record), 3 a bad script line.

#include <istream>
#include <memory>
#include <string>

#include "engine/render/Canvas.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/ScriptCommand.h"
#include "host/desktop/ScriptRecorder.h"

namespace engine {
class Renderer;
}

namespace skybolt {

class DesktopHost {
public:
    explicit DesktopHost(HostOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    int run();

private:
    enum class Step { Continue, Quit, Fail };

    bool setUp(int& status);
    void pollEvents();
    void handleWindowEvent(const void* event);
    void sendTiltFromKeys();
    // Runs script lines until one asks for frames or the script ends.
    Step runScript();
    Step execute(const ScriptCommand& command);
    void renderFrame();

    // Input shared by the script and the real devices; each is recorded.
    void touch(ScriptCommand::Kind kind, float lx, float ly);
    void tilt(float x, float y);
    void backKey();
    void background();
    void foreground();
    void surfaceRecreated();

    HostOptions options_;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Canvas* canvas_ = nullptr;  // the window's canvas during a frame
    std::unique_ptr<std::istream> scriptFile_;
    std::istream* script_ = nullptr;
    long long scriptLine_ = 0;
    long long framesToRun_ = 0;
    bool tapUpPending_ = false;
    float tapX_ = 0.f, tapY_ = 0.f;
    ScriptRecorder recorder_;
    bool quit_ = false;
    bool inBackground_ = false;
    bool mouseDown_ = false;
    bool tilting_ = false;
    int surfaceWidth_ = 480;
    int surfaceHeight_ = 800;
};

}  // namespace skybolt
