// The helpers the bosses share: the explosion chain, endless hit points, the aim angle.

#include "tests/game/bosses/BossFixture.h"

#include "engine/core/Sprite.h"
#include "game/bosses/BossAim.h"
#include "game/bosses/BossFactory.h"
#include "game/bosses/BossExplosion.h"
#include "game/bosses/BossRules.h"
#include "game/bosses/CBossFour.h"
#include "game/bosses/CBossThree.h"
#include "game/bosses/CBossTwo.h"
#include "game/bosses/EndlessScaling.h"

namespace {

using engine::Vec2;

// Checks the shared helpers mostly by direct calls, with a bare sprite for the explosion chain and
// a movable plane for the aim angle. Whole bosses are run only where the moment a value is set
// matters, as with the hit points of successive stages. Endless scaling reads the level number and
// the wave from the global data, so those are set before a boss is made.
class BossRules : public BossTest {};

TEST_F(BossRules, TheChainBlastsElevenTimesInTheLowerHalfOfThePart) {
    auto holder = engine::Sprite::create();
    holder->setPosition(5.f, 5.f);
    layer_->addChild(holder);
    const Vec2 corner{100.f, 200.f};
    const engine::Size area{80.f, 60.f};
    bool done = false;
    runExplosionChain(*holder, corner, area, kChainPoints, [&] { done = true; });

    std::vector<Vec2> stops;
    // The chain's own length plus three frames of slack; the loop ends sooner once the callback
    // has set done.
    const int limit = int(explosionChainDuration(kChainPoints) * 60.f) + 3;
    for (int i = 0; i < limit && !done; ++i) {
        frames(1);
        if (!holder->frameName().empty()) {
            // A blast lasts several frames in one place, so a stop is noted only when the position
            // differs from the last one.
            if (stops.empty() || !(stops.back() == holder->position())) stops.push_back(holder->position());
        }
    }
    EXPECT_TRUE(done);
    ASSERT_EQ(stops.size(), 11u) << "one blast where it stood, then ten";
    // The first blast is at the holder's own place, outside the area, which is why the range
    // checks below start at index 1.
    expectNear(stops[0], {5.f, 5.f});
    for (std::size_t i = 1; i < stops.size(); ++i) {
        EXPECT_GE(stops[i].x, corner.x);
        EXPECT_LT(stops[i].x, corner.x + area.width);
        EXPECT_GE(stops[i].y, corner.y);
        // With a height of 60 from y 200, the blasts must stay in 200 up to but not including 230.
        EXPECT_LT(stops[i].y, corner.y + area.height * 0.5f) << "lower half";
    }
    EXPECT_TRUE(holder->frameName().empty()) << "the empty holder shows nothing again";
}

// campaign is the value expected outside endless mode, base the one that endless waves scale, want
// the scaled result.
struct EndlessCase {
    int wave;
    int campaign, base, want;
};

TEST_F(BossRules, EndlessHitPointsGrowByFortyPercentAWaveFromTheEndlessBase) {
    // The rule is base x (1 + 0.4 x wave): wave 3 gives 10000 x 2.2 = 22000, and wave 0 leaves the
    // base as it is.
    const EndlessCase cases[] = {
        {0, 15000, 10000, 10000}, {1, 15000, 10000, 14000}, {3, 15000, 10000, 22000},
        {2, 8000, 8000, 14400},   {5, 9000, 9000, 27000},
    };
    for (const EndlessCase& c : cases) {
        g->levelNumber = kEndlessLevel;
        g->endlessWave = c.wave;
        EXPECT_EQ(bossStageHitPoints(c.campaign, c.base), c.want) << "wave " << c.wave;
        // The wave stays set here, so this also shows that it has no effect outside the endless
        // level.
        g->levelNumber = 4;
        EXPECT_EQ(bossStageHitPoints(c.campaign, c.base), c.campaign);
    }
}

// Each stage's hit points as the stage begins, by boss and wave.
TEST_F(BossRules, EachStageIsScaledAsItBegins) {
    g->levelNumber = kEndlessLevel;
    g->endlessWave = 2;  // x 1.8
    // Reads the hit points whenever the boss can be hit, then ends the stage with exactly that
    // much damage. A transition cannot be hit, so it adds no entry and each stage is read once.
    auto hitPointsByStage = [&](auto boss) {
        std::vector<int> hp;
        until([&] { return boss->stage() == BossStage::StageOne; });
        while (boss->lifeState() != BossLife::Dying) {
            if (boss->isCheck()) {
                hp.push_back(boss->hitPoints());
                boss->underAttack(boss->hitPoints());
            }
            frames(1);
        }
        // The boss is still in its death chain here; removing it leaves the layer free for the
        // next one.
        boss->removeFromParent(true);
        return hp;
    };
    EXPECT_EQ(hitPointsByStage(addBoss<CBossTwo>()), (std::vector<int>{7500, 7500})) << "boss two is not scaled";
    // 8000 x 1.8 = 14400 for the first two stages and 9000 x 1.8 = 16200 for the third.
    EXPECT_EQ(hitPointsByStage(addBoss<CBossThree>()), (std::vector<int>{14400, 14400, 16200}));
    EXPECT_EQ(hitPointsByStage(addBoss<CBossFour>()), (std::vector<int>{18000, 27000}));
    g->levelNumber = 4;
    EXPECT_EQ(hitPointsByStage(addBoss<CBossFour>()), (std::vector<int>{15000, 20000}));
}

struct AimCase {
    Vec2 from, plane;
    float angle;
};

// Angles run clockwise from straight up. Down-left comes out as 225 but up-left as -45, so code
// that compares angles must not expect a plain 0 to 360 range.
TEST_F(BossRules, TheAimAngleIsTheHeadingToThePlane) {
    EXPECT_FALSE(bossAimAngle(*layer_, {240.f, 600.f}).has_value()) << "no plane: nothing to aim at";
    auto plane = addPlane({0.f, 0.f});
    const AimCase cases[] = {
        {{240, 600}, {240, 700}, 0.f},   {{240, 600}, {340, 700}, 45.f},  {{240, 600}, {340, 600}, 90.f},
        {{240, 600}, {340, 500}, 135.f}, {{240, 600}, {240, 100}, 180.f}, {{240, 600}, {140, 500}, 225.f},
        {{240, 600}, {140, 700}, -45.f},
    };
    for (const AimCase& c : cases) {
        plane->setPosition(c.plane);
        auto a = bossAimAngle(*layer_, c.from);
        ASSERT_TRUE(a.has_value());
        EXPECT_NEAR(*a, c.angle, 1e-3f) << c.plane.x << "," << c.plane.y;
    }
}

TEST_F(BossRules, DirectionsTurnBothWays) {
    expectNear(rotatedClockwise({0.f, 1.f}, 90.f), {1.f, 0.f});
    expectNear(rotatedCounterClockwise({0.f, 1.f}, 90.f), {-1.f, 0.f});
    // A quarter turn to the left maps (x, y) to (-y, x), so (-1, -1) becomes (1, -1).
    expectNear(rotatedCounterClockwise(Vec2{-1.f, -1.f}.normalized(), 90.f), Vec2{1.f, -1.f}.normalized());
}

}  // namespace

namespace {

TEST_F(BossRules, TheBossOfALevelComesByItsNumber) {
    const struct { int number; BOSS_KINDS kind; } table[] = {{1, BOSS_01}, {2, BOSS_02}, {3, BOSS_03}, {4, BOSS_04},
                                                             {5, BOSS_05}, {6, BOSS_06}, {7, BOSS_07}};
    for (const auto& row : table) {
        auto boss = createBossByNumber(row.number);
        ASSERT_TRUE(boss) << row.number;
        EXPECT_EQ(boss->tag(), Tag::Boss);
        auto* identity = dynamic_cast<CBossIdentity*>(boss.get());
        ASSERT_NE(identity, nullptr);
        EXPECT_EQ(identity->bossKind(), row.kind);
    }
    // The numbers just outside 1 to 7 must give null, not the nearest boss.
    for (int none : {0, 8}) EXPECT_EQ(createBossByNumber(none), nullptr) << none;
}

}  // namespace
