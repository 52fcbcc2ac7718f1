#include "game/menus/CLevelLayer.h"

#include "game/state/Music.h"

std::shared_ptr<CLevelLayer> CLevelLayer::create() {
    auto layer = std::make_shared<CLevelLayer>();
    return layer->init() ? layer : nullptr;
}

bool CLevelLayer::init() {
    Music::playMainUIBgMusic();
    return true;
}
