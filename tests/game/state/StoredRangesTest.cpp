// Stored numbers outside their meaningful range (a damaged or hand-edited
// settings file) are clamped when they are read, and the reward conversion
// ends and never overflows whatever its counters hold.

#include <fstream>
#include <limits>

#include "tests/game/state/StateFixture.h"

namespace {

using StoredRangesTest = StateTest;

constexpr int kIntMax = std::numeric_limits<int>::max();

}  // namespace

TEST_F(StoredRangesTest, OutOfRangeValuesAreClampedWhenRead) {
    // The stream is a temporary that closes at the end of this statement, so the whole text is in
    // the file before the store reads it.
    std::ofstream(dir_.file("settings.xml"))
        << "<settings><bool key=\"isExisted\" value=\"true\"/>"
           "<float key=\"PlayerPoint\" value=\"1e10\"/><int key=\"PlayerSpeed\" value=\"-4\"/>"
           "<int key=\"PlayerArmor\" value=\"500\"/><string key=\"PlayerAttack\">99999999999</string>"
           "<int key=\"PlayerBouns\" value=\"21\"/><int key=\"Level01Point\" value=\"9\"/>"
           "<int key=\"Level02Point\" value=\"-1\"/><float key=\"Difficulty\" value=\"5\"/>"
           "<float key=\"MusicValue\" value=\"nan\"/><float key=\"FXValue\" value=\"-2\"/>"
           "<int key=\"LevelUnlock\" value=\"40\"/><int key=\"PlaneUnlock\" value=\"-3\"/>"
           "<int key=\"Plane02LevelUnlock\" value=\"1000\"/>"
           "<int key=\"Level01Score\" value=\"-50\"/></settings>";
    // The fixture has already opened the store and built the state, so both steps are needed, in
    // this order: read the file again, then build a state from it.
    reopenStore();
    g = CGlobalData::resetSingleton();
    // 1e10 does not fit an int, so only the permitted range is checked, not an exact value.
    EXPECT_GE(g->playerPoint, 0);
    EXPECT_LE(g->playerPoint, 9999);
    EXPECT_EQ(g->speedLevel, 0);
    EXPECT_EQ(g->armorLevel, 20);
    // Stored as text too large for an int, yet it still ends at the upper limit of 20.
    EXPECT_EQ(g->attackLevel, 20);
    EXPECT_EQ(g->bonusLevel, 20);
    // Keys count levels from 1 and the array from 0: Level01Point lands in index 0.
    EXPECT_EQ(g->levelStars[0], 3);
    EXPECT_EQ(g->levelStars[1], 0);
    EXPECT_EQ(g->difficulty, 1.f);
    // NaN compares false with both limits, so it needs a value of its own, here 0.5, instead of
    // the nearer limit.
    EXPECT_EQ(g->musicVolume, 0.5f);
    EXPECT_EQ(g->fxVolume, 0.f);
    EXPECT_EQ(g->levelUnlock, 6);
    EXPECT_EQ(g->planeUnlock, 0);
    EXPECT_EQ(g->planeLevelUnlock[2], 6);
    EXPECT_EQ(g->bestScores[0], 0);
    // A difficulty of at most 1 takes at most half the plane's hit points.
    for (int kind = 0; kind < 6; ++kind)
        EXPECT_GT(g->getDataByKind(static_cast<PLAYER_KINDS>(kind)).hp, 0) << kind;
}

TEST_F(StoredRangesTest, BestScoresNearTheIntLimitStillHaveATotal) {
    for (int level = kFirstLevel; level <= kLevelCount; ++level) {
        char key[32];
        // Pads the level to two digits, so level 1 gives Level01Score.
        std::snprintf(key, sizeof key, "Level%02dScore", level);
        store().setInteger(key, kIntMax);
    }
    g = CGlobalData::resetSingleton();
    // Two such scores already exceed an int; a wrapped sum of two would be -2. The total has to
    // stay positive both when read and after a new reward.
    EXPECT_GT(g->totalBest, 0);
    g->score = kIntMax;
    g->setRewardByLevel(8);
    EXPECT_GT(g->totalBest, 0);
    for (int level = kFirstLevel; level <= kLevelCount; ++level) EXPECT_GT(g->getScoreByLevel(level), 0);
}

TEST_F(StoredRangesTest, RewardConversionEndsForAnyRemainder) {
    struct Case { int killBonus, newStars, score; };
    // The smallest int has no positive counterpart, and a score 50 below the limit leaves almost
    // no room for a reward.
    const Case cases[] = {{-5, 0, 0}, {-5, 2, 0}, {0, -3, 0}, {std::numeric_limits<int>::min(), 1, 10},
                          {kIntMax, 0, kIntMax - 50}, {150, 1, kIntMax}};
    for (const Case& c : cases) {
        g->killBonus = c.killBonus;
        g->newStars = c.newStars;
        g->score = c.score;
        // The cap turns a conversion that never ends into a failed check instead of a hanging
        // test.
        int steps = 0;
        while (g->convertRewardScore() == 0 && steps < 100000000) ++steps;
        EXPECT_LT(steps, 100000000) << c.killBonus;
        EXPECT_GE(g->score, c.score) << c.killBonus;  // never wraps to a negative score
        // Once finished, a further call reports the end again instead of starting over.
        EXPECT_EQ(g->convertRewardScore(), 1);
    }
}
