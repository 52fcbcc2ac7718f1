#pragma once
// The plane selection screen. For now an empty layer that starts the menu music.

#include <memory>

#include "engine/core/Layer.h"

class CSelectLayer : public engine::Layer {
public:
    // Builds the layer and runs its set-up; null when the set-up fails.
    static std::shared_ptr<CSelectLayer> create();

protected:
    virtual bool init();
};
