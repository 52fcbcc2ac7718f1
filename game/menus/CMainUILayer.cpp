#include "game/menus/CMainUILayer.h"

#include <cstdlib>

#include "game/app/GameClock.h"
#include "game/state/Music.h"

std::shared_ptr<CMainUILayer> CMainUILayer::create() {
    auto layer = std::make_shared<CMainUILayer>();
    return layer->init() ? layer : nullptr;
}

bool CMainUILayer::init() {
    // Every visit to the main menu reseeds the game's random numbers.
    srand48(skybolt::currentTimeMillis());
    Music::playMainUIBgMusic();
    return true;
}
