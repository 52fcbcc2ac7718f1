#pragma once
// What a battle object may ask of the layer it lives on, without including
// the layer: the battle layer implements this, and objects reach it through
// their parent. The player plane is held weakly: a plane that has left the
// battle is never handed out.

#include <memory>

namespace engine {
class Node;
}
class CPlayerSprite;

class CBattleField {
public:
    virtual ~CBattleField() = default;
    // The current player plane, or null between planes and after the battle.
    virtual std::shared_ptr<CPlayerSprite> player() const = 0;
};

// The battle layer that `object` is a child of, or null when it is not on one.
CBattleField* battleFieldOf(const engine::Node& object);
// The player plane of the battle `object` is on, or null (no battle, no plane).
std::shared_ptr<CPlayerSprite> battlePlayer(const engine::Node& object);
