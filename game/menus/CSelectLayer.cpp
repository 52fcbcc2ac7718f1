#include "game/menus/CSelectLayer.h"

#include "game/state/Music.h"

std::shared_ptr<CSelectLayer> CSelectLayer::create() {
    auto layer = std::make_shared<CSelectLayer>();
    return layer->init() ? layer : nullptr;
}

bool CSelectLayer::init() {
    Music::playMainUIBgMusic();
    return true;
}
