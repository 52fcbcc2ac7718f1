#pragma once
// The level selection screen. For now an empty layer that starts the menu music.

#include <memory>

#include "engine/core/Layer.h"

class CLevelLayer : public engine::Layer {
public:
    // Builds the layer and runs its set-up; null when the set-up fails.
    static std::shared_ptr<CLevelLayer> create();

protected:
    virtual bool init();
};
