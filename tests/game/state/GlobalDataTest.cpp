/*
 * Drives the global data object g through a profile's life: first run, reload, option and upgrade
 * saves, level choice, and the rewards after a battle. Tests set its public fields directly, call
 * the method that saves, then reopen the store or rebuild the object to see what was kept. For a
 * result, the order is countCurLevelReward, which works out stars and kill bonus, then the
 * conversion into score and points, then setRewardByLevel, which records them. Levels are numbered
 * from 1 in those calls and in the store's keys, but from 0 in the arrays and in setLevelID.
 */
#include <map>
#include <variant>

#include "game/state/ItemKinds.h"
#include "tests/game/state/StateFixture.h"

namespace {

using GlobalDataTest = StateTest;
using Value = engine::Store::Value;

std::map<std::string, Value> firstRunValues() {
    // The keys are spelled as the store holds them, PlayerBouns included; the whole map is
    // compared, so another spelling fails the test.
    std::map<std::string, Value> v = {
        {"isExisted", true},     {"PlayerPoint", 0},  {"PlayerSpeed", 5},  {"PlayerArmor", 5},
        {"PlayerAttack", 5},     {"PlayerBouns", 5},  {"Music", false},    {"FX", false},
        {"Touch", true},         {"Gravity", false},  {"Run", true},       {"Double", false},
        {"MusicValue", 0.5f},    {"FXValue", 0.5f},   {"Difficulty", 0.f}, {"LevelUnlock", 0},
        {"PlaneUnlock", 0},
    };
    char key[32];
    // Stars are kept for levels 1 to 7 only, while the loop below gives the endless level 8 a best
    // score too.
    for (int i = 1; i <= 7; ++i) {
        std::snprintf(key, sizeof key, "Level%02dPoint", i);
        v[key] = 0;
    }
    for (int i = 1; i <= 8; ++i) {
        std::snprintf(key, sizeof key, "Level%02dScore", i);
        v[key] = 0;
    }
    for (int p = 0; p < 6; ++p) {
        std::snprintf(key, sizeof key, "Plane%02dLevelUnlock", p);
        v[key] = 1;
    }
    return v;
}

TEST_F(GlobalDataTest, FirstRunWritesEveryKeyWithItsDefaultToDisk) {
    reopenStore();
    // Comparing whole maps means that an extra key on disk fails as surely as a missing one.
    EXPECT_EQ(store().entries(), firstRunValues());

    EXPECT_EQ(g->planeUnlock, 0);
    for (int p = 0; p < 6; ++p) EXPECT_EQ(g->planeLevelUnlock[p], 1) << p;
    EXPECT_EQ(g->levelUnlock, 0);
    EXPECT_EQ(g->score, 0);
    EXPECT_EQ(g->selectedPlane, 0);
    EXPECT_EQ(g->playerData.size(), 6u);
    EXPECT_EQ(g->levelData.size(), 8u);
    EXPECT_EQ(g->enemyData.size(), 9u);
    EXPECT_EQ(g->armyData.size(), 8u);
}

TEST_F(GlobalDataTest, LaterRunLoadsStoredProfileWithoutRewritingDefaults) {
    store().setInteger("PlayerPoint", 7);
    store().setInteger("PlayerSpeed", 2);
    store().setInteger("Level03Point", 2);
    store().setInteger("Level02Score", 900);
    store().setInteger("Level08Score", 5000);  // not in the total at start-up
    store().setInteger("Plane04LevelUnlock", 6);
    store().setBool("Gravity", true);
    store().setFloat("Difficulty", 0.25f);
    store().flush();

    // The new object finds the profile already in the store, so it must load these values and not
    // put the first-run defaults over them.
    g = CGlobalData::resetSingleton();
    EXPECT_EQ(g->playerPoint, 7);
    EXPECT_EQ(g->speedLevel, 2);
    // Level keys count from 1, so Level03Point fills index 2. Plane keys count from 0, so
    // Plane04LevelUnlock fills index 4.
    EXPECT_EQ(g->levelStars[2], 2);
    EXPECT_EQ(g->bestScores[1], 900);
    EXPECT_EQ(g->totalBest, 900);
    EXPECT_EQ(g->planeLevelUnlock[4], 6);
    EXPECT_TRUE(g->gravityControl);
    EXPECT_FLOAT_EQ(g->difficulty, 0.25f);
    EXPECT_EQ(store().getInteger("PlayerPoint"), 7);
}

TEST_F(GlobalDataTest, OptionsAndFighterConfigurationPersist) {
    g->soundOn = true;
    g->musicVolume = 0.25f;
    g->doubleOption = true;
    g->setOption();
    g->playerPoint = 3;
    g->attackLevel = 9;
    // The points and attack level were changed after setOption, so only this call can have put
    // them in the store.
    g->saveFighterConfigure();
    reopenStore();
    g = CGlobalData::resetSingleton();
    EXPECT_TRUE(g->soundOn);
    EXPECT_FLOAT_EQ(g->musicVolume, 0.25f);
    EXPECT_TRUE(g->doubleOption);
    EXPECT_EQ(g->playerPoint, 3);
    EXPECT_EQ(g->attackLevel, 9);
}

TEST_F(GlobalDataTest, SetLevelIdCopiesTheLevelRecord) {
    // The argument is an index from 0: 7 picks the eighth record, whose level number is 8.
    g->setLevelID(7);
    EXPECT_EQ(g->levelNumber, 8);
    EXPECT_FLOAT_EQ(g->mapSpeed, 110.f);
    EXPECT_FLOAT_EQ(g->bossTime, 120.f);
    g->setLevelID(8);  // no such record: the level stays, nothing unlocks
    EXPECT_EQ(g->levelNumber, 8);
    EXPECT_EQ(g->levelUnlock, 0);
}

TEST_F(GlobalDataTest, SetLevelIdUnlocksLevelsAndPlanes) {
    struct Case {
        const char* name;
        unsigned index;
        int plane;
        int planeValueBefore;
        int planeUnlockBefore;
        int planeValueAfter;
        int planeUnlockAfter;
    };
    // A plane's value rises to the chosen index, never down. In the first row index 4 lifts 3 to
    // 4, and since plane 2 is also the newest one open, planeUnlock goes from 2 to 3. The other
    // rows each take away one condition.
    const Case cases[] = {
        {"newest plane past level 3 opens the next plane", 4, 2, 3, 2, 4, 3},
        {"older plane opens no plane", 4, 0, 3, 2, 4, 2},
        {"level 3 opens no plane", 3, 2, 2, 2, 3, 2},
        {"already unlocked changes nothing", 4, 2, 5, 2, 5, 2},
        {"endless level unlocks nothing", 7, 2, 3, 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g = CGlobalData::resetSingleton();
        g->selectedPlane = c.plane;
        // Set by hand because the rebuilt object has loaded whatever the previous case left in the
        // store.
        g->planeLevelUnlock[c.plane] = c.planeValueBefore;
        g->planeUnlock = c.planeUnlockBefore;
        g->setLevelID(c.index);
        EXPECT_EQ(g->planeLevelUnlock[c.plane], c.planeValueAfter);
        EXPECT_EQ(g->planeUnlock, c.planeUnlockAfter);
        reopenStore();
        char key[32];
        std::snprintf(key, sizeof key, "Plane%02dLevelUnlock", c.plane);
        // The value before was set in memory only. When nothing rises nothing needs saving, so the
        // store may hold something else and is not compared.
        if (c.planeValueAfter != c.planeValueBefore) {
            EXPECT_EQ(store().getInteger(key), c.planeValueAfter);
        }
        if (c.planeUnlockAfter != c.planeUnlockBefore) {
            EXPECT_EQ(store().getInteger("PlaneUnlock"), c.planeUnlockAfter);
        }
    }
}

TEST_F(GlobalDataTest, SetLevelIdRaisesTheGlobalLevelUnlockOnlyUpwards) {
    g->setLevelID(5);
    EXPECT_EQ(g->levelUnlock, 5);
    // Going back to an earlier level must not lower what is already open, neither the global value
    // nor that of plane 0, which is selected here.
    g->setLevelID(2);
    EXPECT_EQ(g->levelUnlock, 5);
    reopenStore();
    EXPECT_EQ(store().getInteger("LevelUnlock"), 5);
    EXPECT_EQ(store().getInteger("Plane00LevelUnlock"), 5);
}

TEST_F(GlobalDataTest, SelectingAPlaneIgnoresUnknownIndices) {
    g->setSelectedPlayerID(4);
    EXPECT_EQ(g->selectedPlane, 4);
    // Planes are 0 to 5, so 6 is the first unknown index and the earlier choice stays.
    g->setSelectedPlayerID(6);
    EXPECT_EQ(g->selectedPlane, 4);
}

TEST_F(GlobalDataTest, CountersIgnoreOutOfRangeKindsAndPairGroundKinds) {
    g->addAirScore(ENEMY_GUNSHIP);
    g->addAirScore(ENEMY_MINE);  // no counter for mines
    g->addAirScore(-1);
    g->addDesAirScore(ENEMY_FIGHTER_01);
    // Ground kinds share a counter in pairs. One hit on ARMY_TANK_07 and one on ARMY_TANK_08 make
    // 2, read back under either kind, and ARMY_TANK_02 shows up under ARMY_TANK_01.
    g->addArmyScore(ARMY_TANK_07);
    g->addArmyScore(ARMY_TANK_08);
    // One past the last ground kind: ignored, with no counter touched.
    g->addArmyScore(8);
    g->addDesArmyScore(ARMY_TANK_02);
    EXPECT_EQ(g->getAirScoreByIndex(ENEMY_GUNSHIP), 1);
    EXPECT_EQ(g->getAirScoreByIndex(ENEMY_MINE), 0);
    EXPECT_EQ(g->getDesAirScoreByIndex(ENEMY_FIGHTER_01), 1);
    EXPECT_EQ(g->getArmyScoreByIndex(ARMY_TANK_07), 2);
    EXPECT_EQ(g->getArmyScoreByIndex(ARMY_TANK_08), 2);
    EXPECT_EQ(g->getDesArmyScoreByIndex(ARMY_TANK_01), 1);
    EXPECT_EQ(g->getDesArmyScoreByIndex(9), 0);
    EXPECT_EQ(g->getAirScoreByIndex(-3), 0);
}

TEST_F(GlobalDataTest, DestroyedPercentage) {
    // With no appearances the answer is 0, not a division by zero.
    EXPECT_EQ(g->getDesPercentage(), 0);  // nothing appeared
    g->airAppeared[0] = 2;
    g->groundAppeared[1] = 1;
    g->airDestroyed[0] = 2;
    // Air and ground are added together: 2 destroyed of 3 is 66.7 percent, cut to 66.
    EXPECT_EQ(g->getDesPercentage(), 66);
    // Now 4 of 3 would be 133 percent.
    g->groundDestroyed[1] = 2;  // more kills than appearances: capped
    EXPECT_EQ(g->getDesPercentage(), 100);
}

// A level of 100 appearances with `kills` destroyed, won.
void winWith(CGlobalData* g, int kills) {
    // Must come first, because it also clears the counters and levelWon set below. It zeroes the
    // score too, so tests set a score only after calling winWith.
    g->resetLevelScore();
    g->airAppeared[0] = 100;
    g->airDestroyed[0] = kills;
    g->levelWon = true;
}

TEST_F(GlobalDataTest, StarsCountOnlyTheImprovement) {
    struct Case {
        int percentage;
        int starsBefore;
        int newStars;
        int starsAfter;
    };
    // The rows fit one star from 80 percent, two from 90 and three at 100. Only stars beyond the
    // earlier best are new: 100 percent with 1 star before gives 3 - 1 = 2, and 90 percent with 2
    // before gives none.
    const Case cases[] = {{85, 0, 1, 1}, {100, 1, 2, 3}, {79, 0, 0, 0}, {95, 0, 2, 2},
                          {100, 2, 1, 3}, {90, 2, 0, 2}, {80, 0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        winWith(g, c.percentage);
        g->levelStars[2] = c.starsBefore;
        g->newStars = 0;
        g->countCurLevelReward(3);
        EXPECT_EQ(g->newStars, c.newStars);
        EXPECT_EQ(g->levelStars[2], c.starsAfter);
        // The kill bonus does not depend on the stars: 79 percent earns no star but still 790.
        EXPECT_EQ(g->killBonus, 10 * c.percentage);
    }
}

TEST_F(GlobalDataTest, NoRewardCountedForALostLevelOrTheEndlessLevel) {
    // Full kills would bring three stars and a bonus of 1000, so the zeros below come from the
    // lost level and then from the endless one.
    winWith(g, 100);
    g->levelWon = false;
    g->countCurLevelReward(1);
    EXPECT_EQ(g->levelStars[0], 0);
    EXPECT_EQ(g->killBonus, 0);
    g->levelWon = true;
    g->countCurLevelReward(8);
    EXPECT_EQ(g->killBonus, 0);
    EXPECT_EQ(g->newStars, 0);
}

TEST_F(GlobalDataTest, RewardConvertsInStepsOfAHundred) {
    g->score = 1000;
    g->killBonus = 250;
    g->newStars = 2;
    const int expectedScore[] = {1100, 1200, 1250};
    const int expectedPoints[] = {1, 2, 2};
    for (int step = 0; step < 3; ++step) {
        // One step moves up to 100 from the kill bonus to the score and one star to the points.
        // The bonus of 250 goes as 100, 100 and 50, and the two stars are used up after the second
        // step. The result is 0 while there was something to move and 1 once nothing is left.
        EXPECT_EQ(g->convertRewardScore(), 0);
        EXPECT_EQ(g->score, expectedScore[step]);
        EXPECT_EQ(g->playerPoint, expectedPoints[step]);
    }
    EXPECT_EQ(g->convertRewardScore(), 1);
    EXPECT_EQ(g->score, 1250);

    g->killBonus = 30;
    g->newStars = 3;
    // Does in one call what the steps do: 1250 + 30 = 1280 points of score, and 2 + 3 = 5 player
    // points.
    g->convertAllRewardScore();
    EXPECT_EQ(g->score, 1280);
    EXPECT_EQ(g->playerPoint, 5);
    EXPECT_EQ(g->killBonus, 0);
    EXPECT_EQ(g->newStars, 0);
}

TEST_F(GlobalDataTest, WonLevelStoresBestScoreStarsAndPoints) {
    winWith(g, 90);
    g->score = 4000;
    g->countCurLevelReward(2);
    // Must run before setRewardByLevel, which records the score as it stands. 90 percent gives a
    // bonus of 900, so 4000 becomes 4900, and two stars become two points.
    g->convertAllRewardScore();
    g->setRewardByLevel(2);
    reopenStore();
    EXPECT_EQ(store().getInteger("Level02Score"), 4900);
    EXPECT_EQ(store().getInteger("Level02Point"), 2);
    EXPECT_EQ(store().getInteger("PlayerPoint"), 2);
    EXPECT_EQ(g->getScoreByLevel(2), 4900);
    EXPECT_EQ(g->getScoreByLevel(0), 0);
    EXPECT_EQ(g->getScoreByLevel(9), 0);
}

TEST_F(GlobalDataTest, LostLevelUpdatesOnlyABetterBestScore) {
    g->bestScores[4] = 300;
    g->levelStars[4] = 1;
    winWith(g, 100);
    g->levelWon = false;
    g->score = 200;
    // The level is lost, so this adds neither bonus nor stars despite full kills, and the star
    // stored before stays at 1.
    g->countCurLevelReward(5);
    g->setRewardByLevel(5);
    EXPECT_EQ(g->bestScores[4], 300);
    g->score = 700;
    // 700 beats the old 300, where 200 did not, so a lost level can still raise the best score.
    g->setRewardByLevel(5);
    reopenStore();
    EXPECT_EQ(store().getInteger("Level05Score"), 700);
    EXPECT_EQ(store().getInteger("Level05Point"), 1);
}

TEST_F(GlobalDataTest, TotalOfBestScoresIncludesTheEndlessLevelAfterAResult) {
    g->bestScores[0] = 100;
    g->score = 50;
    // Recording a result adds up the total again, now with level 8 in it: 100 + 50 = 150. At
    // start-up that level is left out.
    g->setRewardByLevel(8);
    EXPECT_EQ(g->bestScores[7], 50);
    EXPECT_EQ(g->totalBest, 150);
    reopenStore();
    EXPECT_EQ(store().getInteger("Level08Score"), 50);
}

TEST_F(GlobalDataTest, LevelResetClearsTheBattleButKeepsProcessCounters) {
    g->airAppeared[3] = 4;
    g->groundDestroyed[2] = 1;
    g->bombGauge = 80.f;
    g->rockets = 20;
    g->lives = 1;
    g->levelWon = true;
    g->holdItem = ITEM_WINGMAN;
    g->score = 77;
    g->wingman = true;
    g->battleClock = 12.f;
    // Called once on either side of resetLevelScore. The wave ends at 2, so it counts the calls
    // and the level reset between them does not set it back.
    g->resetEndlessData();
    // Cleared by hand so that the true seen at the end can only come from the second
    // resetEndlessData.
    g->endlessReload = false;
    g->resetLevelScore();
    g->resetEndlessData();

    EXPECT_EQ(g->getDesPercentage(), 0);
    EXPECT_EQ(g->airAppeared[3], 0);
    EXPECT_EQ(g->groundDestroyed[2], 0);
    EXPECT_EQ(g->bombGauge, 0.f);
    EXPECT_EQ(g->rockets, 0);
    EXPECT_EQ(g->lives, 3);
    EXPECT_FALSE(g->levelWon);
    EXPECT_EQ(g->holdItem, ITEM_NONE);
    EXPECT_EQ(g->score, 0);
    // The wingman and the battle clock outlive a level reset, unlike the held item, rockets and
    // lives around them.
    EXPECT_TRUE(g->wingman);
    EXPECT_EQ(g->battleClock, 12.f);
    EXPECT_EQ(g->endlessWave, 2);
    EXPECT_TRUE(g->endlessReload);

    g->rockets = 9;
    g->resetPlayerData();
    EXPECT_EQ(g->rockets, 0);
}

TEST_F(GlobalDataTest, JsonHoldsEveryFieldName) {
    g->bombGauge = 12.345678f;
    g->levelStars = {3, 2, 1, 0, 0, 0, 0};
    std::string json;
    g->writeJson(json);
    ASSERT_FALSE(json.empty());
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '}');
    const char* keys[] = {"levelNumber", "selectedPlane", "score", "lives", "rockets", "holdItem",
                          "bombGauge", "levelWon", "battleClock", "lastDropTime", "wingman",
                          "airAppeared", "airDestroyed", "groundAppeared", "groundDestroyed",
                          "soundOn", "fxMuted", "musicVolume", "fxVolume", "difficulty", "touch",
                          "gravity", "run", "double", "points", "speed", "armor", "attack", "bonus",
                          "stars", "newStars", "killBonus", "totalBest", "bestScores", "endlessBoss",
                          "endlessWave", "endlessReload", "levelUnlock", "planeUnlock",
                          "planeLevelUnlock"};
    // The quotes and the colon are part of the search, so "score" is not found inside
    // "bestScores".
    for (const char* k : keys) EXPECT_NE(json.find('"' + std::string(k) + "\":"), std::string::npos) << k;
    EXPECT_NE(json.find("\"stars\":[3,2,1,0,0,0,0]"), std::string::npos);
    // Nine significant digits are written, enough to read back exactly the same float.
    EXPECT_NE(json.find("\"bombGauge\":12.3456783"), std::string::npos);
    EXPECT_NE(json.find("\"touch\":true,"), std::string::npos);
    // The closing brace makes this the last field, so a field written after it would fail here.
    EXPECT_NE(json.find("\"planeLevelUnlock\":[1,1,1,1,1,1]}"), std::string::npos);
}

}  // namespace
