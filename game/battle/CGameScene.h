#pragma once
// The battle screen.

#include "engine/core/Scene.h"

class CGameScene {
public:
    // A plain scene holding one CGameLayer (none if its set-up failed).
    static engine::ScenePtr scene();
};
