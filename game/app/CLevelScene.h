#pragma once
// The level selection screen.

#include "engine/core/Scene.h"

class CLevelScene {
public:
    // A plain scene holding one CLevelLayer (none if its set-up failed).
    static engine::ScenePtr scene();
};
