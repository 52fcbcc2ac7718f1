/*
 * Makes each scene exactly as large as the screen when it is constructed.
 */
#include "engine/core/Scene.h"

#include "engine/core/Screen.h"

namespace engine {

ScenePtr Scene::create() { return std::make_shared<Scene>(); }

Scene::Scene() { setContentSize(kScreenSize); }

}  // namespace engine
