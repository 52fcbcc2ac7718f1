#pragma once
// The demo screen as a scene (the host shows it until the game exists).

#include "engine/core/Scene.h"

namespace engine {

// A fresh scene holding one DemoLayer.
ScenePtr makeDemoScene();

}  // namespace engine
