#pragma once
// Which boss a node tagged Tag::Boss is. Player bullets and the super bomb
// hit a boss only through the class that the level (or, in the endless
// level, the wave's boss number) names; boss one's commando wave is never
// hit as a boss.

#include "game/state/BossKinds.h"

class CBossIdentity {
public:
    virtual ~CBossIdentity() = default;
    virtual BOSS_KINDS bossKind() const = 0;
};

inline constexpr int kEndlessLevel = 8;

// The boss that may be hit in `level`: levels 2-7 their own, the endless
// level the wave's boss number (2-7); 0 when none can be hit.
inline int hittableBossKind(int level, int endlessBoss) {
    int n = level == kEndlessLevel ? endlessBoss : level;
    return n >= BOSS_02 && n <= BOSS_07 ? n : 0;
}
