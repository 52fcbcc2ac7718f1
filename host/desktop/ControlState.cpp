/*
 * Turns presses and stick readings into sink calls of two kinds: one-time actions, sent when a
 * control goes down or the stick crosses a threshold, and steering, sent from beforeStep. Both
 * kinds share the held flags and the last stick reading.
 */
#include "host/desktop/ControlState.h"

#include <algorithm>
#include <cmath>

#include "game/app/NativeEntry.h"

namespace skybolt {

void ControlState::press(Control control) {
    bool& held = held_[int(control)];
    if (held) return;
    held = true;
    const ControlRole role = controlRole(control);
    // One control may send several actions: pad south fires the super bomb first and then the menu
    // choice.
    if (role.dx < 0) sink_.hostAction(HOST_MENU_LEFT);
    if (role.dx > 0) sink_.hostAction(HOST_MENU_RIGHT);
    if (role.dy > 0) sink_.hostAction(HOST_MENU_UP);
    if (role.dy < 0) sink_.hostAction(HOST_MENU_DOWN);
    if (role.superBomb) sink_.hostAction(HOST_FIRE_SUPER_BOMB);
    if (role.holdItem) sink_.hostAction(HOST_USE_HOLD_ITEM);
    if (role.choose) sink_.hostAction(HOST_MENU_CHOOSE);
    if (role.back) sink_.backKey();
}

void ControlState::release(Control control) { held_[int(control)] = false; }

void ControlState::stick(float x, float y) {
    stick_ = {std::clamp(x, -1.f, 1.f), std::clamp(y, -1.f, 1.f)};
    // Two thresholds stop a wavering stick from turning repeatedly: 0.7 turns, 0.5 does nothing,
    // 0.2 rearms. A jump from 0.7 to -0.7 with no reading under 0.3 between them sends no second
    // turn.
    if (!stickTurned_ && std::fabs(stick_.x) > kStickTurn) {
        stickTurned_ = true;
        sink_.hostAction(stick_.x < 0.f ? HOST_MENU_LEFT : HOST_MENU_RIGHT);
    } else if (stickTurned_ && std::fabs(stick_.x) < kStickRest) {
        stickTurned_ = false;
    }
    if (!stickTurnedY_ && std::fabs(stick_.y) > kStickTurn) {
        stickTurnedY_ = true;
        sink_.hostAction(stick_.y < 0.f ? HOST_MENU_DOWN : HOST_MENU_UP);
    } else if (stickTurnedY_ && std::fabs(stick_.y) < kStickRest) {
        stickTurnedY_ = false;
    }
}

void ControlState::releasePad() {
    for (int c = 0; c < kControlCount; ++c) {
        if (isPadControl(Control(c))) held_[c] = false;
    }
    stick_ = {};
    stickTurned_ = false;
    stickTurnedY_ = false;
}

engine::Vec2 ControlState::direction() const {
    // Only the angle counts: a push of 0.3 steers like a full one.
    if (stick_.length() > kStickDeadZone) return stick_.normalized();
    int dx = 0, dy = 0;
    for (int c = 0; c < kControlCount; ++c) {
        if (!held_[c]) continue;
        const ControlRole role = controlRole(Control(c));
        dx += role.dx;
        dy += role.dy;
    }
    // Left and A together are still one step left; left and right cancel.
    const auto sign = [](int v) { return float((v > 0) - (v < 0)); };
    // Left, A and Up add to (-2, 1), become (-1, 1), then about (-0.71, 0.71).
    return engine::Vec2{sign(dx), sign(dy)}.normalized();
}

void ControlState::beforeStep() {
    const engine::Vec2 d = direction();
    const bool held = d.x != 0.f || d.y != 0.f;
    // steering_ remembers the previous step, so letting go sends one zero and later idle steps
    // send nothing.
    if (held || steering_) sink_.steer(d);
    steering_ = held;
}

}  // namespace skybolt
