#pragma once
// Bosses five to seven: the boss fixture with a way to beat whatever the
// boss puts up (its target part, or boss seven's drones) and to run a boss
// to a given stage.

#include "tests/game/bosses/BossFixture.h"

#include "game/bosses/BossRules.h"
#include "game/bosses/CDrone.h"
#include "game/rules/CHittable.h"

class LaterBossTest : public BossTest {
protected:
    std::vector<CDrone*> drones() {
        std::vector<CDrone*> out;
        forEachTagged(*layer_, Tag::Drone, [&](engine::Node& n) { out.push_back(static_cast<CDrone*>(&n)); });
        return out;
    }
    // One crushing hit on the boss and on every drone that can be hit now.
    template <class B>
    void strike(B& boss) {
        if (boss.isCheck() && boss.hitPoints() > 0) boss.underAttack(boss.hitPoints());
        for (CDrone* d : drones())
            if (d->isCheck()) d->underAttack(d->hitPoints());
    }
    // Steps (striking) until the boss is in `stage`.
    template <class B>
    void reach(B& boss, int stage, float limit = 90.f) {
        until([&] {
            if (boss.stage() == stage) return true;
            strike(boss);
            return false;
        }, limit);
    }
};
