// What the player's inputs do to the plane in a battle: a finger steers it
// (TouchSteering), a quick second tap uses the held item when the "Double"
// option is on, the tilt or the host's direction keys fly it.

#include <algorithm>

#include "engine/core/Screen.h"
#include "game/battle/CGameLayer.h"
#include "game/battle/TouchSteering.h"
#include "game/player/CPlayerSprite.h"
#include "game/state/CGlobalData.h"
#include "game/state/HostCapabilities.h"

bool CGameLayer::onTouchBegan(const engine::Touch& touch) {
    const CGlobalData* g = CGlobalData::getSingleton();
    auto plane = player_.lock();
    if (g->doubleOption && TouchSteering::isDoubleTap(lastTapTime_, g->battleClock) && plane) plane->usingHoldItem();
    lastTapTime_ = g->battleClock;
    if (plane && TouchSteering::steers(touch.location)) plane->setTargetPoint(TouchSteering::targetFor(touch.location));
    return true;
}

void CGameLayer::onTouchMoved(const engine::Touch& touch) {
    auto plane = player_.lock();
    if (plane && TouchSteering::steers(touch.location)) plane->setTargetPoint(TouchSteering::targetFor(touch.location));
}

void CGameLayer::onAcceleration(const engine::Acceleration& a) {
    auto plane = player_.lock();
    if (tiltSteers() && plane) plane->setTiltVector({float(a.x), float(a.y)});
}

void CGameLayer::steer(engine::Vec2 d) {
    auto plane = player_.lock();
    if (!plane) return;
    if (tiltSteers()) {
        plane->setTiltVector(d);
        return;
    }
    // Aim far along the direction; the plane flies there at its own speed,
    // stays wholly on the screen and below the HUD bar.
    constexpr float kReach = 1000.f;
    const engine::Vec2 p = plane->position();
    const float halfWidth = plane->contentSize().width / 2;
    const engine::Vec2 target{std::clamp(p.x + d.x * kReach, halfWidth, engine::kScreenSize.width - halfWidth),
                              std::clamp(p.y + d.y * kReach, TouchSteering::kFingerOffset, TouchSteering::kHudTop)};
    plane->setTargetPoint(d.x == 0.f && d.y == 0.f ? p : target);
}

void CGameLayer::useHoldItem() {
    if (auto plane = player_.lock()) plane->usingHoldItem();
}
