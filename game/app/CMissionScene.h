#pragma once
// The mission briefing screen.

#include "engine/core/Scene.h"

class CMissionScene {
public:
    // A plain scene holding one CMissionLayer (none if its set-up failed).
    static engine::ScenePtr scene();
};
