#include "game/menus/CMissionLayer.h"

#include "game/state/Music.h"

std::shared_ptr<CMissionLayer> CMissionLayer::create() {
    auto layer = std::make_shared<CMissionLayer>();
    return layer->init() ? layer : nullptr;
}

bool CMissionLayer::init() {
    Music::playMainUIBgMusic();
    return true;
}
