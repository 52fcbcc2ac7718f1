// The endless level from the first wave to the game over, through the real
// battle: a boss from two to seven each wave with its hit points grown by the
// wave counter, waves repeating while the plane lives, and the best score
// stored when the player leaves the result screen. The plane is invincible
// (the automation switch) until at least six bosses, one of each kind, have
// fallen; bosses, drones and escorts are struck through the interface the
// player's bullets use.

#include "tests/game/battle/BattleFixture.h"

#include <cstdio>
#include <map>
#include <set>

#include "game/app/NativeEntry.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/rules/CHittable.h"

namespace {

constexpr int kLeastWaves = 6;
constexpr int kMostWaves = 40;
constexpr int kBlow = 2500;  // per frame, on whatever may be hit

// Each boss's first-stage hit points in the endless level at wave w; boss two
// keeps its campaign value (it does not scale).
int endlessEntryHp(int boss, int wave) {
    const std::map<int, int> base{{3, 8000}, {4, 10000}, {5, 8000}, {6, 10000}, {7, 4000}};
    if (boss == 2) return -1;
    return int((1.f + 0.4f * float(wave)) * float(base.at(boss)));
}

class EndlessRun : public BattleTest {
protected:
    // What the plane's guns would do, far faster: every boss, drone and
    // fighter that may be hit now takes a blow.
    void strikeEverything() {
        auto l = layer();
        if (!l) return;
        forEachTagged(*l, {Tag::Boss, Tag::Drone, Tag::Enemy}, [](engine::Node& n) {
            CHittable* h = hittableOf(n);
            if (h && h->isCheck()) h->underAttack(n.tag() == Tag::Enemy ? 1000 : kBlow);
        });
    }
    std::shared_ptr<engine::Node> boss() const {
        auto bosses = childrenWithTag(Tag::Boss);
        return bosses.empty() ? nullptr : bosses.front();
    }
};

TEST_F(EndlessRun, SixWavesOfGrowingBossesThenTheGameOverStoresTheBestScore) {
    skybolt::nativeSetInvincible(true);
    openBattle(kEndlessLevel, 2, [](CGlobalData&) {});
    skybolt::nativeGiveItem(ITEM_SUPERGUN);
    skybolt::nativeGiveItem(ITEM_WINGMAN);
    EXPECT_EQ(g()->endlessWave, 0);

    struct Wave { int wave, boss, hp; };
    std::vector<Wave> waves;
    std::weak_ptr<engine::Node> seen;
    const bool done = stepUntil([&] {
        if (auto b = boss(); b && b != seen.lock()) {
            seen = b;
            waves.push_back({g()->endlessWave, g()->endlessBoss, stateField(*b, "hp")});
        }
        strikeEverything();
        std::set<int> kinds;
        for (const Wave& w : waves) kinds.insert(w.boss);
        // At least six waves, and on until every boss has come (and gone) once.
        return g()->endlessWave >= kLeastWaves && g()->endlessWave == int(waves.size()) && kinds.size() == 6u;
    }, 60 * 60 * 3 * kMostWaves);
    ASSERT_TRUE(done) << "only " << waves.size() << " waves";
    const int played = int(waves.size());
    std::printf("%d waves in %.0f s of battle\n", played, g()->battleClock);
    std::map<int, int> lastHpOf;
    for (int i = 0; i < played; ++i) {
        const Wave& w = waves[i];
        std::printf("wave %d: boss %d, %d hit points at entry\n", w.wave, w.boss, w.hp);
        EXPECT_EQ(w.wave, i);
        EXPECT_GE(w.boss, 2);
        EXPECT_LE(w.boss, 7);
        if (w.boss != 2) {
            EXPECT_EQ(w.hp, endlessEntryHp(w.boss, w.wave)) << "wave " << i << " boss " << w.boss;
            if (lastHpOf.count(w.boss)) {
                EXPECT_GT(w.hp, lastHpOf[w.boss]) << "boss " << w.boss;
            }
            lastHpOf[w.boss] = w.hp;
        }
    }
    EXPECT_FALSE(g()->levelWon) << "the endless level is never won";
    step();
    EXPECT_EQ(layer()->phase(), BattlePhase::Spawning) << "the next wave's script runs";
    EXPECT_EQ(g()->endlessWave, played);
    const int scoreAfterWaves = g()->score;
    EXPECT_GT(scoreAfterWaves, 0) << "the escorts shot down score";

    // Vulnerable again: the seventh wave's boss and escorts wear the planes down.
    skybolt::nativeSetInvincible(false);
    ASSERT_TRUE(stepUntil([&] { return layer()->phase() == BattlePhase::Tally; }, 60 * 60 * 15)) << "lives " << g()->lives;
    EXPECT_EQ(g()->lives, 0);
    EXPECT_TRUE(engine::Director::shared().isPaused());
    const int final = g()->score;
    EXPECT_GE(final, scoreAfterWaves);

    // Leaving the result screen converts the reward and stores the best score.
    layer()->onBackKey();
    const int best = engine::Store::shared().getInteger("Level08Score");
    EXPECT_GE(best, final);
    EXPECT_EQ(best, g()->score);
    EXPECT_EQ(g()->getScoreByLevel(8), best);
    step(2);
    EXPECT_EQ(scene(), "CMainUIScene");
}

}  // namespace
