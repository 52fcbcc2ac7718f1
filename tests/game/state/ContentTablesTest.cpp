/*
 * Sets the upgrade levels, difficulty or level number on the global data object g, looks up
 * records by kind, and compares them with hand-written values. The player lookup depends on
 * upgrades and difficulty, the enemy lookup on the level number, while ground units keep their
 * table values. An unknown kind gives a zeroed record. Start points come from the flying attitude,
 * and the tests seed the C random generator themselves to see which lookups draw from it.
 */
#include "tests/game/state/StateFixture.h"

namespace {

using ContentTablesTest = StateTest;

TEST_F(ContentTablesTest, PlaneLookupAppliesUpgradesAndDifficulty) {
    struct Case {
        int level;  // speed, armour, attack and bonus level alike
        float difficulty;
        int speed, armor, attack, bonus, hp;
    };
    // The rows fit speed 750 + 22.5 per level, cut to a whole number, attack 5 + level, and hit
    // points 100 - 50 x difficulty. Level 5 gives 862.5, so 862, and difficulty 0.3 gives 85.
    const Case cases[] = {
        {5, 0.f, 862, 5, 10, 5, 100},  // first-run profile
        {0, 1.f, 750, 0, 5, 0, 50},
        {1, 0.5f, 772, 1, 6, 1, 75},
        {10, 0.3f, 975, 10, 15, 10, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        g->speedLevel = g->armorLevel = g->attackLevel = g->bonusLevel = c.level;
        g->difficulty = c.difficulty;
        for (int k = PLAYER_PLANE_01; k <= PLAYER_PLANE_06; ++k) {
            PLAYER_DATA d = g->getDataByKind(static_cast<PLAYER_KINDS>(k));
            EXPECT_EQ(d.kind, k);
            EXPECT_EQ(d.picture, k + 1);
            EXPECT_EQ(d.speed, c.speed);
            EXPECT_EQ(d.armor, c.armor);
            EXPECT_EQ(d.attack, c.attack);
            EXPECT_EQ(d.bonus, c.bonus);
            EXPECT_EQ(d.hp, c.hp);
        }
    }
}

TEST_F(ContentTablesTest, EnemyHitPointsGrowWithTheLevel) {
    struct Case {
        int level;
        ENEMY_KINDS kind;
        int hp;
    };
    // The gunship gains 80 a level, a fifth of its 400 at level 1: level 8 gives 400 + 7 x 80 =
    // 960.
    const Case cases[] = {
        {1, ENEMY_GUNSHIP, 400}, {2, ENEMY_GUNSHIP, 480}, {8, ENEMY_GUNSHIP, 960},
        {3, ENEMY_FIGHTER_02, 14}, {5, ENEMY_HELI_01, 810}, {7, ENEMY_MINE, 145},
    };
    for (const Case& c : cases) {
        g->levelNumber = c.level;
        EXPECT_EQ(g->getDataByKind(c.kind).hp, c.hp) << "level " << c.level << " kind " << c.kind;
    }
    g->levelNumber = 4;
    ENEMY_DATA gunship = g->getDataByKind(ENEMY_GUNSHIP);
    EXPECT_EQ(gunship.picture, 6);
    EXPECT_EQ(gunship.score, 130);
    EXPECT_FLOAT_EQ(gunship.speed, 150.f);
    EXPECT_EQ(gunship.attack, 27);
}

TEST_F(ContentTablesTest, UnknownKindsGiveEmptyRecords) {
    g->levelNumber = kEndlessLevel;
    ENEMY_DATA e = g->getDataByKind(static_cast<ENEMY_KINDS>(9));
    EXPECT_EQ(e.kind, 0);
    EXPECT_EQ(e.hp, 0);
    EXPECT_EQ(e.score, 0);
    EXPECT_EQ(e.speed, 0.f);

    ARMY_DATA a = g->getDataByKind(static_cast<ARMY_KINDS>(8));
    EXPECT_EQ(a.hp, 0);
    EXPECT_EQ(a.direction, engine::Vec2(0.f, 0.f));
}

TEST_F(ContentTablesTest, GroundUnitsAreNotScaled) {
    // On this level an enemy's hit points would be scaled up, so the plain 200 below shows that
    // ground units are left alone.
    g->levelNumber = kEndlessLevel;
    ARMY_DATA a = g->getDataByKind(ARMY_TANK_06);
    EXPECT_EQ(a.kind, 5);
    EXPECT_EQ(a.picture, 6);
    EXPECT_EQ(a.score, 100);
    EXPECT_FLOAT_EQ(a.speed, 110.f);
    EXPECT_EQ(a.direction, engine::Vec2(0.f, -1.f));
    EXPECT_EQ(a.hp, 200);
    EXPECT_EQ(a.attack, 13);
}

TEST_F(ContentTablesTest, FixedStartPointsDrawNoRandomNumber) {
    const engine::Vec2 expected[] = {
        {0, 0},    {-100, 565}, {580, 565}, {0, 730},    {480, 730}, {-100, 365}, {580, 365},
        {-100, 365}, {580, 365}, {240, 730}, {240, 730}, {-100, 0},  {580, 0},    {580, 730},
        {-100, 730}, {0, 0},     {0, 0},     {0, 0},     {0, 0},     {0, 0},
    };
    srand48(7);
    // This is the first number after seeding. If any lookup in the loop drew one, the final check
    // would get a later number of the sequence.
    const long next = lrand48();
    srand48(7);
    for (int a = ATTITUDE_ACROSS_RIGHT; a <= ATTITUDE_GUNSHIP; ++a)
        EXPECT_EQ(g->getPosByFlyAttitude(static_cast<FLYING_ATTITUDE>(a)), expected[a]) << a;
    EXPECT_EQ(lrand48(), next);
}

TEST_F(ContentTablesTest, DownAttitudeStartsAtARandomTopPoint) {
    srand48(7);
    // lrand48 gives 0 to 2^31 - 1, so r lies in [0, 1) and x runs from 120 up to 360. Reseeding
    // makes the lookup draw this same number.
    const double r = lrand48() / 2147483648.0;
    srand48(7);
    engine::Vec2 p = g->getPosByFlyAttitude(ATTITUDE_DOWN);
    EXPECT_FLOAT_EQ(p.x, static_cast<float>(120 + 240 * r));
    EXPECT_EQ(p.y, 730.f);
    for (int i = 0; i < 2000; ++i) {
        float x = g->getPosByFlyAttitude(ATTITUDE_DOWN).x;
        ASSERT_GE(x, 120.f);
        ASSERT_LT(x, 360.f);
    }
}

}  // namespace
