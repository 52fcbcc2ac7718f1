#pragma once
// Headings in the battle: degrees clockwise from straight up, the way a node's
// rotation turns it. A sprite rotated by headingOf(v) points along v, and
// directionOf(r) is the unit vector a rotation r points along.

#include <cmath>

#include "engine/core/Geometry.h"

inline constexpr float kDegreesPerRadian = 57.29578f;

// Heading of v; the zero vector has heading 0 (straight up) rather than NaN.
inline float headingOf(engine::Vec2 v) {
    if (v.x == 0.f && v.y == 0.f) return 0.f;
    float a = std::atan(v.x / v.y) * kDegreesPerRadian;
    if (v.y < 0.f) a = v.x < 0.f ? std::fabs(a) + 180.f : 180.f - std::fabs(a);
    return a;
}

// (0, 1) turned clockwise by `degrees`.
inline engine::Vec2 directionOf(float degrees) {
    float rad = degrees / kDegreesPerRadian;
    return {std::sin(rad), std::cos(rad)};
}

// The difference a - b brought into [-180, 180] (inputs within one turn).
inline float headingError(float a, float b) {
    float e = a - b;
    if (e > 180.f) e -= 360.f;
    else if (e < -180.f) e += 360.f;
    return e;
}
