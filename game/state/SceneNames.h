#pragma once
// Every screen is an engine scene of the plain kind; the wrapper that built it
// (CMainUIScene, CGameScene, ...) is remembered here so the dump can name it.

#include <string>

#include "engine/core/Scene.h"

namespace skybolt {

void setSceneName(const engine::ScenePtr& scene, const char* name);
// The wrapper's name, or the scene's class name when none was given.
std::string sceneName(const engine::Scene* scene);

}  // namespace skybolt
