#pragma once
// Every number the autopilot flies by, in one place. Distances in logical
// points, times in seconds.

namespace AutopilotTuning {

// Looking ahead: each candidate course is flown forward this long, in steps.
inline constexpr float kHorizon = 0.5f;
inline constexpr float kSimStep = 1.f / 30.f;
// Course candidates: this many headings, at the full and the half reach of the horizon.
inline constexpr int kHeadings = 16;

// The plane's hit box grows by this much on every side when testing a threat,
// so a course that only grazes a bullet counts as a hit.
inline constexpr float kSafetyMargin = 6.f;
// Threats farther than this beyond what the plane and the threat can cover in
// the horizon are ignored.
inline constexpr float kThreatReach = 80.f;
// Cost of a predicted hit; earlier hits cost up to twice as much.
inline constexpr float kHitCost = 10000.f;
// Cost per point of closeness to a threat's centre within kCrowdRadius at the horizon.
inline constexpr float kCrowdRadius = 70.f;
inline constexpr float kCrowdCost = 4.f;

// Where the plane likes to be: low on the screen (time to see what comes),
// under its target.
inline constexpr float kCruiseY = 170.f;
inline constexpr float kCruiseWeight = 0.6f;
inline constexpr float kAimWeight = 2.0f;
// Targets this far below the plane's nose are not chased.
inline constexpr float kAimBelow = 20.f;
// A pickup is chased with this weight per point of distance (it outweighs aiming).
inline constexpr float kPickupWeight = 3.0f;
// Pickups older than this are about to vanish and not worth a detour: they
// are chased only while their picture is at least this scale.
inline constexpr float kPickupMinScale = 0.65f;

// The plane stays inside this box (its target point is clamped to it): off
// the screen's sides, above the bottom edge and well below the HUD bar.
inline constexpr float kMinX = 16.f;
inline constexpr float kMaxX = 464.f;
inline constexpr float kMinY = 90.f;
inline constexpr float kMaxY = 640.f;
// The finger is held below the point the plane should fly to by the battle's
// own offset (TouchSteering::kFingerOffset).

// The super bomb goes when the gauge is full and the screen is dangerous:
// this many enemy shots within kDangerRadius of the plane, or this many enemies up.
inline constexpr float kBombGauge = 100.f;
inline constexpr float kDangerRadius = 160.f;
inline constexpr int kBombShots = 8;
inline constexpr int kBombEnemies = 6;
// A held power-up is used when this many shots are near, or while a boss is up.
inline constexpr int kHoldItemShots = 5;

// The finger lifts for a frame between the two taps of a double tap.
inline constexpr int kTapFrames = 1;

}  // namespace AutopilotTuning
