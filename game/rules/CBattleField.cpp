#include "game/rules/CBattleField.h"

#include "engine/core/Node.h"

CBattleField* battleFieldOf(const engine::Node& object) {
    std::shared_ptr<engine::Node> parent = object.parent();
    return parent ? dynamic_cast<CBattleField*>(parent.get()) : nullptr;
}

std::shared_ptr<CPlayerSprite> layerPlayer(const engine::Node& layer) {
    auto* field = dynamic_cast<const CBattleField*>(&layer);
    return field ? field->player() : nullptr;
}

std::shared_ptr<CPlayerSprite> battlePlayer(const engine::Node& object) {
    std::shared_ptr<engine::Node> parent = object.parent();
    return parent ? layerPlayer(*parent) : nullptr;
}
