#pragma once
// The battle layer. For now an empty layer that starts the level music.

#include <memory>

#include "engine/core/Layer.h"

class CGameLayer : public engine::Layer {
public:
    // Builds the layer and runs its set-up; null when the set-up fails.
    static std::shared_ptr<CGameLayer> create();

protected:
    virtual bool init();
};
