// Levels five to seven through the real battle: the boss comes at the boss
// time, falls through every stage, and the level ends; levels five and six lead to
// the next mission's briefing, and level seven, the last, back to the main menu.

#include "tests/game/battle/BattleFixture.h"

#include "game/app/NativeEntry.h"
#include "game/bosses/BossRules.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/rules/CHittable.h"

namespace {

constexpr int kBlow = 2500;  // per frame, on whatever may be hit

class LateLevels : public BattleTest, public ::testing::WithParamInterface<int> {
protected:
    void strikeBossAndDrones() {
        forEachTagged(*layer(), {Tag::Boss, Tag::Drone}, [](engine::Node& n) {
            CHittable* h = hittableOf(n);
            if (h && h->isCheck()) h->underAttack(kBlow);
        });
    }
};

TEST_P(LateLevels, TheBossFallsAndTheLevelEnds) {
    const int level = GetParam();
    skybolt::nativeSetInvincible(true);
    openBattle(level);
    ASSERT_TRUE(stepUntil([&] { return !childrenWithTag(Tag::Boss).empty(); }, 60 * 130));
    EXPECT_GT(layer()->scriptClock(), g()->bossTime);
    auto boss = childrenWithTag(Tag::Boss).front();
    EXPECT_EQ(stateField(*boss, "kind"), level);
    std::vector<int> stages;
    ASSERT_TRUE(stepUntil([&] {
        if (boss->hasParent()) {
            const int stage = stateField(*boss, "stage");
            if (stages.empty() || stages.back() != stage) stages.push_back(stage);
        }
        strikeBossAndDrones();
        return g()->levelWon;
    }, 60 * 120));
    const std::vector<int> every = level == 5 ? std::vector<int>{1, 2, 3, 4, 5, 6, 11} : std::vector<int>{1, 2, 3, 4, 11};
    EXPECT_EQ(stages, every);
    EXPECT_EQ(childrenWithTag(Tag::Drone).size(), 0u);
    ASSERT_TRUE(stepUntil([&] { return layer()->phase() == BattlePhase::TallyDone; }, 60 * 60));
    layer()->onBackKey();
    step(2);
    EXPECT_EQ(scene(), level == kLastCampaignLevel ? "CMainUIScene" : "CMissionScene");
}

INSTANTIATE_TEST_SUITE_P(Levels, LateLevels, ::testing::Values(5, 6, 7));

}  // namespace
