/*
 * Checks the air and ground spawn lists that the global state builds for a level: their length,
 * order, times, places and kinds, and their use of the shared lrand48 sequence. A test that
 * predicts random values seeds the generator, makes the draws by hand, seeds it again with the
 * same number and compares the built list with them. Drawing one more number after each of the two
 * passes shows whether both took equally many. Any added, dropped or reordered draw in the
 * builders therefore fails here, even if the list still looks sensible.
 */
#include <algorithm>

#include "tests/game/state/StateFixture.h"

namespace {

using LevelScriptsTest = StateTest;

// Kinds 0 to 3 fly in groups on a randomly drawn attitude. Any other kind is treated as a single
// with a fixed path.
bool isFighter(int kind) { return kind >= 0 && kind <= 3; }

TEST_F(LevelScriptsTest, AirScriptShape) {
    std::vector<FLY_DATA> air = g->getLevelPlaneData(1);
    // Fatal on purpose: front() and back() below need a non-empty list.
    ASSERT_EQ(air.size(), 192u);
    EXPECT_EQ(air.front().time, 4.f);
    EXPECT_EQ(air.back().time, 116.f);
    // Levels are numbered from 1 but levelData from 0, so index 0 belongs to level 1. The last
    // plane has to appear before the boss is due.
    EXPECT_LT(air.back().time, g->levelData[0].bossTime);
    int singles = 0;
    for (size_t i = 0; i < air.size(); ++i) {
        const FLY_DATA& e = air[i];
        if (i > 0) {
            // Equal times are allowed, since a single may enter together with a fighter.
            EXPECT_GE(e.time, air[i - 1].time) << i;
        }
        if (isFighter(e.kind)) {
            EXPECT_GE(e.attitude, 0);
            EXPECT_LE(e.attitude, 14);
            continue;
        }
        ++singles;
        switch (e.kind) {
        case ENEMY_HELI_01:
        case ENEMY_HELI_02:
            EXPECT_EQ(e.attitude, ATTITUDE_HELI);
            EXPECT_EQ(e.point.y, 800.f);
            EXPECT_TRUE(e.point.x == 160.f || e.point.x == 320.f) << e.point.x;
            break;
        case ENEMY_MINELAYER:
            EXPECT_EQ(e.attitude, ATTITUDE_MINELAYER);
            EXPECT_EQ(e.point, engine::Vec2(530, 600));
            break;
        case ENEMY_GUNSHIP:
            EXPECT_EQ(e.attitude, ATTITUDE_GUNSHIP);
            EXPECT_EQ(e.point, engine::Vec2(240, 900));
            break;
        default:
            ADD_FAILURE() << "unexpected kind " << e.kind << " at " << i;
        }
    }
    // 20 singles among 192 entries leave 172 fighters.
    EXPECT_EQ(singles, 20);
    // The global list is the working copy of what was returned.
    EXPECT_EQ(g->flyData.size(), 192u);
}

TEST_F(LevelScriptsTest, SinglesAndGroupsSitWhereTheScriptPutsThem) {
    std::vector<FLY_DATA> air = g->getLevelPlaneData(3);
    // Opening: two groups of five FIGHTER_01, then the first helicopter.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(air[i].time, 4.f + 0.5f * i);
    // The first group enters at 4, 4.5, 5, 5.5 and 6 s and fills indexes 0 to 4. The second starts
    // at 7 s at index 5, which puts the helicopter at index 10.
    EXPECT_EQ(air[5].time, 7.f);
    EXPECT_EQ(air[10].kind, ENEMY_HELI_02);
    EXPECT_EQ(air[10].time, 10.f);
    EXPECT_EQ(air[10].point, engine::Vec2(160, 800));
    // The gunship at 41 s follows the group that ends at 41 s.
    auto gunship41 = std::find_if(air.begin(), air.end(), [](const FLY_DATA& e) {
        return e.kind == ENEMY_GUNSHIP && e.time == 41.f;
    });
    // Must stop the test when nothing is found, because the lines below read the neighbours of
    // this iterator.
    ASSERT_NE(gunship41, air.end());
    // Both entries carry 41 s, so this pins the order among equal times: the fighter first, then
    // the gunship.
    EXPECT_EQ((gunship41 - 1)->time, 41.f);
    EXPECT_EQ((gunship41 - 1)->kind, ENEMY_FIGHTER_03);
    EXPECT_EQ((gunship41 + 1)->time, 42.f);
}

TEST_F(LevelScriptsTest, FighterGroupsShareAttitudeAndStartPoint) {
    std::vector<FLY_DATA> air = g->getLevelPlaneData(1);
    for (size_t i = 1; i < air.size(); ++i) {
        const FLY_DATA& a = air[i - 1];
        const FLY_DATA& b = air[i];
        // Halves are exact in a float, so == is reliable here. A gap of 1 s, as between entries at
        // 6 and 7 s, marks a new group with its own attitude.
        if (isFighter(a.kind) && a.kind == b.kind && b.time - a.time == 0.5f) {
            EXPECT_EQ(a.attitude, b.attitude) << i;
            EXPECT_EQ(a.point, b.point) << i;
        }
    }
}

// Replays the draws the air script must make, in group order: an attitude
// per fighter group and, for ATTITUDE_DOWN, its start x.
TEST_F(LevelScriptsTest, AirScriptDrawsInGroupOrder) {
    srand48(99);
    std::vector<FLY_DATA> air = g->getLevelPlaneData(2);
    // The number that follows the last draw of the build, kept to compare the draw counts at the
    // end.
    const long after = lrand48();
    srand48(99);
    size_t i = 0;
    while (i < air.size()) {
        const FLY_DATA& e = air[i];
        if (!isFighter(e.kind)) {
            ++i;
            continue;
        }
        // lrand48 yields 0 to 2^31 - 1, so the quotient stays below 1 and the result is 0 to 14. A
        // draw of 1073741824 gives 0.5 * 15 = 7.5, cut to 7.
        const int attitude = static_cast<int>(lrand48() / 2147483648.0 * 15);
        EXPECT_EQ(e.attitude, attitude) << i;
        if (attitude == ATTITUDE_DOWN) {
            // Worked out in double and narrowed once, so it can be compared exactly. A draw of one
            // half gives 120 + 240 * 0.5 = 240.
            const float x = static_cast<float>(120 + 240 * (lrand48() / 2147483648.0));
            EXPECT_EQ(e.point.x, x) << i;
        }
        const float groupTime = e.time;
        // Skips the rest of the group without drawing: for a group starting at 4 s, the entry at i
        // + 1 must be at 4.5 s, the next at 5 s.
        size_t j = i + 1;
        while (j < air.size() && air[j].kind == e.kind && air[j].time == groupTime + 0.5f * (j - i)) ++j;
        i = j;
    }
    EXPECT_EQ(lrand48(), after);
}

TEST_F(LevelScriptsTest, TwoBuildsDifferOnlyInFightersPaths) {
    std::vector<FLY_DATA> first = g->getLevelPlaneData(1);
    // No new seed in between, so the second build goes on in the random sequence where the first
    // one stopped.
    std::vector<FLY_DATA> second = g->getLevelPlaneData(5);
    ASSERT_EQ(first.size(), second.size());
    bool anyDifferent = false;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].kind, second[i].kind) << i;
        EXPECT_EQ(first[i].time, second[i].time) << i;
        if (isFighter(first[i].kind)) {
            // One group may draw the same attitude twice by chance, so a single difference in the
            // whole list is enough.
            anyDifferent |= first[i].attitude != second[i].attitude;
        } else {
            EXPECT_EQ(first[i].attitude, second[i].attitude) << i;
            EXPECT_EQ(first[i].point, second[i].point) << i;
        }
    }
    EXPECT_TRUE(anyDifferent);
}

TEST_F(LevelScriptsTest, GroundScriptShapeAndDraws) {
    srand48(5);
    int kinds[9];
    // Nine kinds from 0 to 7, drawn before the build; a draw of one half gives 4.
    for (int& k : kinds) k = static_cast<int>(lrand48() / 2147483648.0 * 8);
    srand48(5);
    std::vector<LAND_DATA> land = g->getLevelLandData(1);
    ASSERT_EQ(land.size(), 16u);
    const float times[16] = {10, 11, 20, 21, 30, 40, 50, 51, 60, 61, 70, 71, 90, 91, 100, 101};
    const float xs[16] = {240, 360, 360, 240, 320, 320, 240, 360, 240, 360, 240, 360, 240, 360, 240, 360};
    // Tells which draw each unit uses. Units one second apart share one, such as those at 10 and
    // 11 s, while those at 30 and 40 s have their own: seven pairs and two singles make 16 units
    // from nine draws.
    const int slot[16] = {0, 0, 1, 1, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(land[i].time, times[i]) << i;
        EXPECT_EQ(land[i].point, engine::Vec2(xs[i], 730)) << i;
        EXPECT_EQ(land[i].kind, kinds[slot[i]]) << i;
    }
}

TEST_F(LevelScriptsTest, LevelFourHasNoGroundUnitsButStillDraws) {
    srand48(5);
    std::vector<LAND_DATA> land = g->getLevelLandData(4);
    EXPECT_TRUE(land.empty());
    EXPECT_TRUE(g->landData.empty());
    const long after = lrand48();
    srand48(5);
    for (int i = 0; i < 9; ++i) lrand48();
    // Equal only if level 4 took exactly nine numbers, as many as a level that has ground units.
    EXPECT_EQ(lrand48(), after);
    EXPECT_EQ(g->getLevelLandData(8).size(), 16u);
}

}  // namespace
