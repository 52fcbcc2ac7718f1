#pragma once
// The main menu screen, where start-up and every finished game lead back to.

#include "engine/core/Scene.h"

class CMainUIScene {
public:
    // The tag of the menu layer inside its scene.
    static constexpr int kLayerTag = 1000;
    // A plain scene holding one CMainUILayer; the sounds are preloaded too.
    static engine::ScenePtr scene();
};
