#include "game/player/MainGun.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGunSpeed = 900.f;
constexpr float kSineBallSpeed = 450.f;
constexpr float kCrescentSpeed = 500.f;
constexpr float kSweepSpeed = 500.f;
constexpr float kSweepAmplitude = 1.f;
constexpr float kSweepSide = 0.113f;   // d = norm(0.113 sin(age * 3.14), 0.993)
constexpr float kSweepUp = 0.993f;
constexpr float kSweepRate = 3.14f;

constexpr engine::Vec2 kUp{0.f, 1.f};

engine::Vec2 norm(float x, float y) { return engine::Vec2{x, y}.normalized(); }

class Builder {
public:
    Builder(VOLLEY& v, int attack) : v_(v), attack_(attack) {}
    void add(BULLET_KINDS kind, int mode, float speed, engine::Vec2 dir, float ox, float oy, float amplitude = 0.f) {
        if (v_.count >= VOLLEY::kMaxShots) return;
        GUN_SHOT& s = v_.shots[std::size_t(v_.count++)];
        s.kind = kind;
        s.data.mode = mode;
        s.data.speed = speed;
        s.data.direction = dir;
        s.data.damage = attack_;
        s.data.amplitude = amplitude;
        s.offsetX = ox;
        s.offsetY = oy;
    }

private:
    VOLLEY& v_;
    int attack_;
};

// Plane kind 0: twin guns, more pairs further back at each level.
void twinGuns(Builder& b, int level) {
    const BULLET_KINDS kind = level >= 2 ? BULLET_02 : BULLET_01;
    const float rows[3][2] = {{0.25f, 0.f}, {0.75f, -0.33f}, {1.25f, -0.66f}};
    for (int r = 0; r <= level; ++r) {
        b.add(kind, BULLET_01, kGunSpeed, kUp, -rows[r][0], rows[r][1]);
        b.add(kind, BULLET_01, kGunSpeed, kUp, rows[r][0], rows[r][1]);
    }
}

// Plane kind 1: pairs of sine balls from the nose, one swinging each way.
void sineBalls(Builder& b, int level) {
    static const float amplitudes[3][3] = {{45.f}, {90.f, 45.f}, {45.f, 90.f, 150.f}};
    for (int i = 0; i <= level; ++i) {
        const float a = amplitudes[level][i];
        b.add(BULLET_SINBALL_RIGHT, BULLET_SINBALL_RIGHT, kSineBallSpeed, kUp, 0.f, 0.f, a);
        b.add(BULLET_SINBALL_LEFT, BULLET_SINBALL_LEFT, kSineBallSpeed, kUp, 0.f, 0.f, a);
    }
}

// Plane kinds 2 and 5 share a layout: a pair up front, then angled pairs.
// The side components of the angled shots: `narrow1` at level 1 (against
// 3.732 up), `narrow2` and `wide2` at level 2 (against 2.5 up).
void spread(Builder& b, int level, BULLET_KINDS kind, float narrow1, float narrow2, float wide2) {
    if (level == 0) {
        b.add(kind, BULLET_01, kGunSpeed, kUp, -0.5f, 0.f);
        b.add(kind, BULLET_01, kGunSpeed, kUp, 0.5f, 0.f);
    } else if (level == 1) {
        b.add(kind, BULLET_01, kGunSpeed, kUp, -0.5f, 0.f);
        b.add(kind, BULLET_01, kGunSpeed, kUp, 0.5f, 0.f);
        b.add(kind, BULLET_01, kGunSpeed, norm(-narrow1, 3.732f), -0.5f, -0.33f);
        b.add(kind, BULLET_01, kGunSpeed, norm(narrow1, 3.732f), 0.5f, -0.33f);
    } else {
        b.add(kind, BULLET_01, kGunSpeed, norm(-wide2, 2.5f), -1.25f, -0.33f);
        b.add(kind, BULLET_01, kGunSpeed, norm(-narrow2, 2.5f), -0.25f, -0.33f);
        b.add(kind, BULLET_01, kGunSpeed, kUp, -0.5f, 0.f);
        b.add(kind, BULLET_01, kGunSpeed, kUp, 0.5f, 0.f);
        b.add(kind, BULLET_01, kGunSpeed, norm(narrow2, 2.5f), 0.25f, -0.33f);
        b.add(kind, BULLET_01, kGunSpeed, norm(wide2, 2.5f), 1.25f, -0.33f);
    }
}

// Plane kind 3: crescents drifting outwards, faster for each further pair.
void crescents(Builder& b, int level) {
    static const float drifts[3] = {1.f, 7.f, 12.f};
    for (int i = 0; i <= level; ++i) {
        b.add(BULLET_CRESCENT_RIGHT, BULLET_CRESCENT_RIGHT, kCrescentSpeed, kUp, 0.5f, 0.f, drifts[i]);
        b.add(BULLET_CRESCENT_LEFT, BULLET_CRESCENT_LEFT, kCrescentSpeed, kUp, -0.5f, 0.f, drifts[i]);
    }
}

// Plane kind 4: a spread that sweeps from side to side with the gun's age;
// half the shots fly along d, the other half along its mirror image.
void sweep(Builder& b, int level, float age) {
    static const float along[3][3] = {{0.5f}, {-0.5f, 1.5f}, {0.5f, 2.5f, -1.5f}};
    const engine::Vec2 d = norm(kSweepSide * std::sin(age * kSweepRate), kSweepUp);
    const engine::Vec2 mirrored{-d.x, d.y};
    for (int i = 0; i <= level; ++i) b.add(BULLET_10, BULLET_10, kSweepSpeed, d, along[level][i], 0.f, kSweepAmplitude);
    for (int i = 0; i <= level; ++i)
        b.add(BULLET_10, BULLET_10, kSweepSpeed, mirrored, -along[level][i], 0.f, kSweepAmplitude);
}

}  // namespace

VOLLEY mainGunVolley(int plane, int powerLevel, int attack, float age) {
    VOLLEY v;
    Builder b(v, attack);
    const int level = std::clamp(powerLevel, 0, kMaxPowerLevel);
    switch (plane) {
    case PLAYER_PLANE_01: twinGuns(b, level); break;
    case PLAYER_PLANE_02: sineBalls(b, level); break;
    case PLAYER_PLANE_03: spread(b, level, BULLET_LASER, 0.7f, 0.4f, 0.7f); break;
    case PLAYER_PLANE_04: crescents(b, level); break;
    case PLAYER_PLANE_05: sweep(b, level, age); break;
    default: spread(b, level, level >= 2 ? BULLET_02 : BULLET_01, 0.8f, 0.5f, 0.8f); break;
    }
    return v;
}
