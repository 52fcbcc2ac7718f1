#pragma once
// Which boss a node tagged Tag::Boss is. Player bullets and the super bomb
// hit a boss only when its kind is the one the level lets them hit
// (bulletBossKind, bombBossKind in LevelRules).

#include "game/state/BossKinds.h"
#include "game/state/LevelRules.h"

class CBossIdentity {
public:
    virtual ~CBossIdentity() = default;
    virtual BOSS_KINDS bossKind() const = 0;
};
