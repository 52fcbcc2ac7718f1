#pragma once
// What a battle object may ask of the layer it lives on, without including
// the layer: the battle layer implements this, and objects reach it through
// their parent. The player plane is held weakly: a plane that has left the
// battle is never handed out.
//
// The one way to find the player: layerPlayer / battlePlayer. A plane that
// explodes is still on the layer and is still found (bosses aim at where it
// is); whoever needs a live one asks isDead(). A layer that is not a battle
// field has no player.

#include <memory>

namespace engine {
class Node;
}
class CPlayerSprite;

class CBattleField {
public:
    virtual ~CBattleField() = default;
    // The current player plane while it is on this layer (also while it
    // explodes), or null between planes and after the battle.
    virtual std::shared_ptr<CPlayerSprite> player() const = 0;
};

// The battle layer that `object` is a child of, or null when it is not on one.
CBattleField* battleFieldOf(const engine::Node& object);
// The plane of the battle layer `layer` while it is on the layer, dead or
// alive; null between planes, after the battle and on any other node.
std::shared_ptr<CPlayerSprite> layerPlayer(const engine::Node& layer);
// The same for the battle layer `object` is a child of.
std::shared_ptr<CPlayerSprite> battlePlayer(const engine::Node& object);
