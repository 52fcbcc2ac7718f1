#pragma once
// What the autopilot sees of a battle: the battle layer's children as a
// player sees them on the screen, read by their tags and their hit boxes.
// Enemy shots, aircraft, helicopters, ground units, bosses (their current hit
// box), drones and pickups, each with the velocity it was seen moving at
// since the last look (zero when first seen). Nothing hidden is read: no
// script entry, no object's timers.

#include <memory>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

struct Sighting {
    enum Kind { Shot, Aircraft, Ground, Boss, Pickup };
    Kind kind = Shot;
    engine::Rect box;       // in the battle layer's coordinates
    engine::Vec2 velocity;  // points per second
    bool hittable = false;  // the player's bullets may hit it now
    float scale = 1.f;      // pickups shrink as they age
};

class BattleView {
public:
    // Reads the layer's children; `dt` is the time since the last look.
    void look(engine::Node& layer, float dt);
    // Forgets what was seen (a new battle, a new plane).
    void clear();

    const std::vector<Sighting>& sightings() const { return now_; }

private:
    struct Seen {
        const engine::Node* address;
        std::weak_ptr<engine::Node> node;
        engine::Vec2 centre;
    };
    void see(engine::Node& node, Sighting::Kind kind, const engine::Rect& box, bool hittable, float dt);

    std::vector<Sighting> now_;
    // Last look's centres, sorted by address for the look-up only: what the
    // pilot decides follows the layer's own order, never this one.
    std::vector<Seen> last_, next_;
};
