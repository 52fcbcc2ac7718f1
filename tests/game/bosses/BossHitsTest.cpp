// Player bullets against the bosses: only the current target part takes hits.

#include "tests/game/bosses/BossFixture.h"

#include "game/bosses/BossRules.h"
#include "game/bosses/CBossFour.h"
#include "game/bosses/CBossThree.h"

namespace {

using engine::Vec2;

// Runs a boss to stage one, lays a motionless player bullet on one of its parts, steps a single
// frame and compares the boss's hit points with the value read before. The level number must be
// set before the bullet is tested, since it decides which boss the bullets look for.
class BossHits : public BossTest {
protected:
    template <class B>
    Vec2 centreOf(const B& boss, const engine::Sprite& part) {
        // A part's position counts from the boss's lower-left corner, so adding that corner gives
        // layer coordinates, the ones bulletAt() takes.
        return corner(boss) + part.position();
    }
};

TEST_F(BossHits, ShotsAtBossThreesOtherHullsPassThrough) {
    g->levelNumber = 3;
    auto boss = fightingBoss<CBossThree>();
    const int hp = boss->hitPoints();
    auto miss = bulletAt(centreOf(*boss, *boss->body(1)));
    frames(1);
    EXPECT_EQ(boss->hitPoints(), hp) << "the centre hull is not the target";
    EXPECT_TRUE(miss->hasParent());
    // The bullet has speed 0 and would stay on the centre hull, so it is taken away to leave the
    // 25-point bullet as the only one tested next.
    miss->removeFromParent(true);
    bulletAt(centreOf(*boss, *boss->body(4)), 25);
    frames(1);
    EXPECT_EQ(boss->hitPoints(), hp - 25) << "the prow is";
}

TEST_F(BossHits, BossFoursFrontHullIsHitOnlyInStageTwo) {
    g->levelNumber = 4;
    auto boss = fightingBoss<CBossFour>();
    const int hp = boss->hitPoints();
    bulletAt(centreOf(*boss, *boss->frontHull()));
    frames(1);
    EXPECT_EQ(boss->hitPoints(), hp);
    clearShots();
}

TEST_F(BossHits, ABossOfAnotherLevelIsNeverHit) {
    g->levelNumber = 4;  // the bullets look for boss four
    auto boss = fightingBoss<CBossThree>();
    const int hp = boss->hitPoints();
    bulletAt(centreOf(*boss, *boss->body(4)));
    frames(1);
    EXPECT_EQ(boss->hitPoints(), hp);
}

}  // namespace
