#pragma once
// Where a finger on the battle steers the plane: to a point 75 points above
// it, so the finger does not hide the plane; touches on the HUD bar (the top
// 70 points) do not steer. Two taps less than 0.5 s of play apart are a
// double tap. The battle layer and the autopilot's finger follow these.

#include "engine/core/Geometry.h"

namespace TouchSteering {

inline constexpr float kFingerOffset = 75.f;
inline constexpr float kHudTop = 730.f;  // 800 - 70: from here up a touch is on the HUD bar
inline constexpr float kDoubleTap = 0.5f;

inline bool steers(engine::Vec2 finger) { return finger.y < kHudTop; }
inline engine::Vec2 targetFor(engine::Vec2 finger) { return {finger.x, finger.y + kFingerOffset}; }
inline bool isDoubleTap(float lastTap, float now) { return now - lastTap < kDoubleTap; }

}  // namespace TouchSteering
