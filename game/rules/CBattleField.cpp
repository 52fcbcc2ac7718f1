/*
 * Climbs from an object to its parent and casts that to CBattleField; a missing parent or another
 * kind of node gives null.
 */
#include "game/rules/CBattleField.h"

#include "engine/core/Node.h"
#include "game/rules/CachedCast.h"

CBattleField* battleFieldOf(const engine::Node& object) {
    // This pointer ends on return, so the raw result does not keep the layer alive.
    std::shared_ptr<engine::Node> parent = object.parent();
    return parent ? cachedCast<CBattleField>(*parent) : nullptr;
}

std::shared_ptr<CPlayerSprite> layerPlayer(const engine::Node& layer) {
    const CBattleField* field = cachedCast<CBattleField>(layer);
    return field ? field->player() : nullptr;
}

std::shared_ptr<CPlayerSprite> battlePlayer(const engine::Node& object) {
    std::shared_ptr<engine::Node> parent = object.parent();
    return parent ? layerPlayer(*parent) : nullptr;
}
