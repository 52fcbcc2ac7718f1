#pragma once
// The screens one screen may open. The scene wrappers live at the top of the
// game (game/app) while the layers that leave for another screen sit below
// it (the battle opens the next mission or the main menu), so the wrappers
// are registered here at launch and looked up by the layers.

#include <functional>

#include "engine/core/Scene.h"

namespace skybolt {

enum class Screen { MainMenu, Select, Level, Mission, Battle };

using ScreenFactory = std::function<engine::ScenePtr()>;

void setScreenFactory(Screen screen, ScreenFactory factory);
// The screen built by its registered wrapper, or null when none is registered.
engine::ScenePtr makeScreen(Screen screen);
// Forgets every registration (tests).
void clearScreenFactories();

}  // namespace skybolt
