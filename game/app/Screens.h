#pragma once
// Registers every screen's wrapper with the screen flow, so that layers below
// the app (the battle) can open the screens they lead to.

namespace skybolt {

void registerScreens();

}  // namespace skybolt
