#pragma once
// What every object that bullets and the super bomb can hit offers. The tag
// (BattleTags.h) says which class a node is; `hittableOf` turns a tagged
// child of the battle layer into this interface.

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

class CHittable {
public:
    virtual ~CHittable() = default;
    // Whether it may be hit now: alive, in a hittable state, on the screen.
    virtual bool isCheck() const = 0;
    // The hit box in the battle layer's coordinates (the bounding box for
    // most objects, the current target part for bosses and drones).
    virtual engine::Rect getCurBoundbox() const = 0;
    // Takes the damage; flashes, and on death explodes, scores and may drop an item.
    virtual void underAttack(int damage) = 0;
    // Whether a player's shot may hit it while it flies as an enemy shot (the
    // homing rocket only); the same for the object's whole life.
    virtual bool shootableAsEnemyShot() const { return false; }
};

// The node as a hittable object, or null when its class is not one (a node
// whose class does not match its tag is never hit).
CHittable* hittableOf(engine::Node& node);
// The node as an enemy shot a player's shot may hit, or null.
CHittable* shootableShotOf(engine::Node& node);
