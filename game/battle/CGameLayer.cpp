#include "game/battle/CGameLayer.h"

#include "game/state/Music.h"

std::shared_ptr<CGameLayer> CGameLayer::create() {
    auto layer = std::make_shared<CGameLayer>();
    return layer->init() ? layer : nullptr;
}

bool CGameLayer::init() {
    Music::playLevel_1_BgMusic();
    return true;
}
