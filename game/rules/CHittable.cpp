/*
 * Looks up the hit interface by a node's class, whatever its tag says.
 */
#include "game/rules/CHittable.h"

#include "game/rules/CachedCast.h"

CHittable* hittableOf(engine::Node& node) { return cachedCast<CHittable>(node); }

CHittable* shootableShotOf(engine::Node& node) {
    CHittable* h = hittableOf(node);
    return h && h->shootableAsEnemyShot() ? h : nullptr;
}
