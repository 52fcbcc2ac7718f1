#pragma once
// The main menu screen. For now the background, the title and what the scene
// flow relies on: the set-up seeds the random generator and starts the menu music.

#include <memory>

#include "engine/core/Layer.h"

class CMainUILayer : public engine::Layer {
public:
    // Builds the layer and runs its set-up; null when the set-up fails.
    static std::shared_ptr<CMainUILayer> create();

protected:
    virtual bool init();
};
