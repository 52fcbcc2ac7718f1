#pragma once
// The angle a boss's gun turns to so that it points at the player: the
// heading from the gun's reference point to the plane. A picture that points
// down at rotation 0 faces the player at the aim angle + 180. No plane on the
// layer: no angle, and the gun turns nothing.

#include <optional>

#include "engine/actions/RotateTo.h"
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "game/bosses/BossRules.h"
#include "game/rules/AimAngle.h"

inline std::optional<float> bossAimAngle(engine::Node& layer, engine::Vec2 from) {
    std::optional<engine::Vec2> plane = playerPosition(layer);
    if (!plane) return std::nullopt;
    return headingOf(*plane - from);
}

// Turns `gun` (pointing down at rotation 0) over `time` to face the player as
// seen from `from`; without a plane it stays as it is.
inline void turnGunToPlayer(engine::Node& gun, engine::Node& layer, engine::Vec2 from, float time) {
    if (std::optional<float> aim = bossAimAngle(layer, from)) gun.runAction(engine::RotateTo::create(time, *aim + 180.f));
}
