#pragma once
// The plane selection screen.

#include "engine/core/Scene.h"

class CSelectScene {
public:
    // A plain scene holding one CSelectLayer (none if its set-up failed).
    static engine::ScenePtr scene();
};
