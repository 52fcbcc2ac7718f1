#include "game/rules/CBattleField.h"

#include "engine/core/Node.h"
#include "game/rules/CachedCast.h"

CBattleField* battleFieldOf(const engine::Node& object) {
    std::shared_ptr<engine::Node> parent = object.parent();
    return parent ? cachedCast<CBattleField>(*parent) : nullptr;
}

std::shared_ptr<CPlayerSprite> battlePlayer(const engine::Node& object) {
    CBattleField* field = battleFieldOf(object);
    return field ? field->player() : nullptr;
}
