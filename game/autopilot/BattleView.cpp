/*
 * Turns the layer's children into sightings and gets their velocities by comparing two looks. look
 * has see append each visible child it recognises to now_ and next_, then sorts next_ by address
 * and swaps it into last_. The sort has to come before the swap, because the next look's see runs
 * a binary search on last_.
 */
#include "game/autopilot/BattleView.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "game/player/CItemSprite.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleZOrder.h"
#include "game/rules/CachedCast.h"
#include "game/rules/CHittable.h"

namespace {

// Pickups carry no battle tag; they are known by their drawing order and class.
bool isPickup(engine::Node& node) { return node.zOrder() == ZOrder::Item && cachedCast<CItemSprite>(node); }

engine::Vec2 centreOf(const engine::Rect& r) { return {r.midX(), r.midY()}; }

}  // namespace

// With last_ empty the next look finds no earlier centre, so velocities start from zero again.
void BattleView::clear() {
    now_.clear();
    last_.clear();
    next_.clear();
}

void BattleView::see(engine::Node& node, Sighting::Kind kind, const engine::Rect& box, bool hittable, float dt) {
    Sighting s;
    s.kind = kind;
    s.box = box;
    s.hittable = hittable;
    s.scale = node.scaleX();
    const engine::Vec2 centre = centreOf(box);
    const auto it = std::lower_bound(last_.begin(), last_.end(), &node,
                                     [](const Seen& seen, const engine::Node* n) { return seen.address < n; });
    // The same address is the same node only while the old one lives.
    if (it != last_.end() && it->address == &node && dt > 0.f && !it->node.expired()) {
        // A centre that went from x 100 to 103 in 1/60 s moves at 180 points per second.
        s.velocity = {(centre.x - it->centre.x) / dt, (centre.y - it->centre.y) / dt};
    }
    next_.push_back(Seen{&node, node.weak_from_this(), centre});
    now_.push_back(s);
}

void BattleView::look(engine::Node& layer, float dt) {
    now_.clear();
    next_.clear();
    layer.forEachChild([&](engine::Node& child) {
        const int tag = child.tag();
        // A hidden child is not remembered either, so it counts as first seen when it shows again.
        if (!child.isVisible()) return;
        switch (tag) {
        case Tag::EnemyBullet: see(child, Sighting::Shot, child.boundingBox(), false, dt); return;
        case Tag::Enemy:
        case Tag::Helicopter:
        case Tag::Army:
        case Tag::Boss:
        case Tag::Drone: {
            CHittable* h = hittableOf(child);
            const bool hittable = h && h->isCheck();
            // An object's own hit box may differ from its picture; without a CHittable the
            // picture's box is used and the child counts as not hittable.
            const engine::Rect box = h ? h->getCurBoundbox() : child.boundingBox();
            const Sighting::Kind kind = tag == Tag::Army ? Sighting::Ground
                                        : tag == Tag::Boss ? Sighting::Boss
                                                           : Sighting::Aircraft;
            see(child, kind, box, hittable, dt);
            return;
        }
        default:
            if (isPickup(child)) see(child, Sighting::Pickup, child.boundingBox(), false, dt);
            return;
        }
    });
    std::sort(next_.begin(), next_.end(), [](const Seen& a, const Seen& b) { return a.address < b.address; });
    last_.swap(next_);
}
