// Boss six: the dive at two and a half times its size, the fixed 400 x 60
// hit strip, the flash on its three bodies, the volleys, the two tracking
// turrets that fire through the transition, stage two's rockets and rings.

#include "tests/game/bosses/BossFixture.h"

#include <cmath>

#include "game/bosses/CBossSix.h"

namespace {

using engine::Vec2;

// Takes the boss through its dive, two stages, the transition and death, and checks the shots by
// kind, direction, place and timing. Patterns are tested in two ways: by calling a fire method and
// reading the new shots before any frame moves them, or by logging shots over a stretch of frames
// and counting. inStage() arrives by striking, so a test that needs the boss untouched afterwards
// waits with until() or shotsFor().
class BossSixTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        // Set after the base setup, which would otherwise put the level back to 2.
        g->levelNumber = 6;
    }
    static int count(const std::vector<Shot>& shots, int kind) {
        return int(std::count_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.kind == kind; }));
    }
};

TEST_F(BossSixTest, DivesFromAboveTheTopRightAndHangsStillAfterEightSeconds) {
    auto boss = addBoss<CBossSix>();
    // The centre starts on the right edge, x 480, at y 800 + 275 - 70 = 1005.
    expectNear(boss->position(), {480.f, 800.f + 275.f - 70.f});
    EXPECT_FLOAT_EQ(boss->scale(), 2.5f);
    EXPECT_EQ(boss->hitPoints(), 27500);
    const int frames = until([&] { return boss->stage() == BossStage::StageOne; });
    // 8 s x 60 = 480 frames, give or take two.
    EXPECT_NEAR(frames, 480, 2);
    // The boss hangs at y 0.8 x 800 - 70 = 570.
    const Vec2 hang{240.f, 0.8f * 800.f - 70.f};
    expectNear(boss->position(), hang);
    EXPECT_FLOAT_EQ(boss->scale(), 1.f);
    EXPECT_EQ(boss->target(), boss->leftEngine());
    seconds(5.f);
    expectNear(boss->position(), hang);
}

TEST_F(BossSixTest, TheHitBoxIsTheFixedStripInEveryStage) {
    for (BossStage stage : {BossStage::StageOne, BossStage::StageTwo}) {
        auto boss = inStage<CBossSix>(stage);
        const engine::Rect box = boss->getCurBoundbox();
        EXPECT_FLOAT_EQ(box.size.width, 400.f);
        EXPECT_FLOAT_EQ(box.size.height, 60.f);
        // The strip's middle line is 0.385 x 275 = 105.875 above the boss's lower edge; half the
        // height of 60 below that gives the box's origin at 75.875.
        expectNear(box.origin, corner(*boss) + Vec2{0.f, 0.385f * 275.f - 30.f});
        // inStage() adds a new boss each time, so the old one has to leave the layer first.
        boss->removeFromParent(true);
    }
}

// Real player bullets: the strip counts wherever it is hit, the engines only inside it.
TEST_F(BossSixTest, BulletsHitAnywhereOnTheStripAndNowhereElse) {
    auto boss = inStage<CBossSix>(BossStage::StageOne);
    const engine::Rect strip = boss->getCurBoundbox();
    const struct { Vec2 at; bool hits; } table[] = {
        {{strip.minX() + 2.f, strip.midY()}, true},   // the far left end, over no engine
        {{strip.maxX() - 2.f, strip.midY()}, true},   // the far right end
        {{strip.midX(), strip.midY()}, true},         // the middle
        {corner(*boss) + boss->leftEngine()->position() - Vec2{0.f, 40.f}, false},  // the engine below the strip
        {{strip.midX(), strip.maxY() + 40.f}, false},  // above the strip
    };
    for (const auto& row : table) {
        // Read anew for each row, since the hits before have already lowered it.
        const int hp = boss->hitPoints();
        auto b = bulletAt(row.at, 10);
        frames(1);
        EXPECT_EQ(boss->hitPoints() < hp, row.hits) << row.at.x << "," << row.at.y;
        // A bullet that missed has speed 0 and would still be there to be tested with the next
        // row.
        if (b->hasParent()) b->removeFromParent(true);
        frames(7);  // past the flash
    }
}

TEST_F(BossSixTest, TheFlashShowsOnAllThreeBodies) {
    auto boss = inStage<CBossSix>(BossStage::StageOne);
    boss->underAttack(10);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(boss->body(n)->color(), engine::Color3B::red()) << n;
    // The left engine is the target in stage one, yet it keeps its colour: the flash belongs to
    // the bodies.
    EXPECT_EQ(boss->leftEngine()->color(), engine::Color3B::white());
    frames(7);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(boss->body(n)->color(), engine::Color3B::white()) << n;
}

TEST_F(BossSixTest, AVolleyIsFourPairsSpreadFromBothGuns) {
    auto boss = inStage<CBossSix>(BossStage::StageOne);
    clearShots();
    // Fired by hand and read before the next frame, so the positions below are the exact muzzle
    // points.
    boss->stageOneFire();
    auto volley = shots();
    ASSERT_EQ(volley.size(), 8u);
    const float y = boss->position().y - 275.f * 0.398f;
    for (int i = 0; i < 8; ++i) {
        // Shots are added left gun first, then right, so i / 2 is the pair and i % 2 the gun. The
        // pairs' sideways parts are -1, -1/3, 1/3 and 1, before normalizing.
        const int n = i / 2;
        expectNear(volley[i]->direction(), Vec2{float(n) * 2.f / 3.f - 1.f, -1.f}.normalized());
        expectNear(volley[i]->position(), {boss->position().x + (i % 2 ? 58.f : -58.f), y});
        EXPECT_EQ(volley[i]->kind(), BULLET_03);
        EXPECT_FLOAT_EQ(volley[i]->speed(), 150.f);
        EXPECT_EQ(volley[i]->damage(), 18);
        EXPECT_EQ(volley[i]->zOrder(), ZOrder::EnemyBullet);
    }
}

TEST_F(BossSixTest, StageOneFiresFourVolleysThenPausesWithALaserPairEverySecond) {
    addPlane({240.f, 100.f});
    auto boss = inStage<CBossSix>(BossStage::StageOne);
    const std::vector<Shot> got = shotsFor(2.3f * 3.f);  // three rounds of 0.8 + 1.5 s
    // Three rounds of four volleys with eight shots make 96; the slack of 8 is one volley at the
    // edge of the window.
    EXPECT_NEAR(count(got, BULLET_03), 3 * 4 * 8, 8);
    // In 6.9 s, one pair a second makes about seven pairs; the slack of 2 is one pair.
    EXPECT_NEAR(count(got, BULLET_LASER), 2 * 7, 2);
}

// Aim-angle cases for both turrets, each from its own pivot beside the centre.
TEST_F(BossSixTest, EachTurretAimsFromItsOwnPivot) {
    auto boss = inStage<CBossSix>(BossStage::StageOne);
    // Stops the running actions here and on the turrets below, so that the turn started by
    // lockToTarget() is the one measured.
    boss->stopAllActions();
    const Vec2 left = boss->position() - Vec2{60.f, 0.f}, right = boss->position() + Vec2{60.f, 0.f};
    auto plane = addPlane({left.x, 100.f});  // straight below the left turret
    for (auto* t : {boss->leftTurret().get(), boss->rightTurret().get()}) t->stopAllActions();
    boss->lockToTarget();
    // Long enough for the turn to finish; the lasers below depend on where the turrets have come
    // to rest.
    seconds(0.55f);
    // Brings the rotation into one turn, so that 360 reads as 0, which is a turret pointing
    // straight down.
    EXPECT_NEAR(std::fmod(boss->leftTurret()->rotation() + 360.f, 360.f), 0.f, 0.01f);
    const Vec2 toPlane = (plane->position() - right).normalized();
    // Clears the layer so that shots() returns just the pair from lockFire(), left turret first.
    clearShots();
    boss->lockFire();
    auto lasers = shots();
    ASSERT_EQ(lasers.size(), 2u);
    expectNear(lasers[0]->direction(), {0.f, -1.f});
    // A laser starts 56 from its turret's pivot along its own direction, not at the pivot.
    expectNear(lasers[0]->position(), left + Vec2{0.f, -56.f});
    expectNear(lasers[1]->direction(), toPlane);
    expectNear(lasers[1]->position(), right + toPlane * 56.f);
    for (CBullet* l : lasers) {
        EXPECT_EQ(l->kind(), BULLET_LASER);
        EXPECT_EQ(l->mode(), BULLET_LASER);
        EXPECT_EQ(l->damage(), 28);
        EXPECT_EQ(l->zOrder(), ZOrder::Enemy);
    }
    EXPECT_FLOAT_EQ(lasers[1]->rotation(), boss->rightTurret()->rotation());

    // Straight above both: each turns to 180 and fires upwards.
    plane->setPosition(boss->position() + Vec2{0.f, 300.f});
    plane->setPosition({left.x, 700.f});
    boss->lockToTarget();
    seconds(0.55f);
    EXPECT_NEAR(std::fmod(boss->leftTurret()->rotation() + 360.f, 360.f), 180.f, 0.01f);
    // No plane: nothing turns.
    plane->removeFromParent(true);
    // Kept from before the call: without a plane, lockToTarget() must leave both turrets where the
    // last turn put them.
    const float l = boss->leftTurret()->rotation(), r = boss->rightTurret()->rotation();
    boss->lockToTarget();
    seconds(0.55f);
    EXPECT_FLOAT_EQ(boss->leftTurret()->rotation(), l);
    EXPECT_FLOAT_EQ(boss->rightTurret()->rotation(), r);
}

TEST_F(BossSixTest, TheTurretsFireThroughTheTransitionButTheVolleysStop) {
    addPlane({240.f, 100.f});
    auto boss = inStage<CBossSix>(BossStage::StageOne);
    boss->underAttack(boss->hitPoints());
    // The next stage's hit points are already in place when the transition begins, although the
    // boss cannot be hit until it is over.
    EXPECT_EQ(boss->hitPoints(), 27500);
    EXPECT_EQ(boss->leftEngine()->frameName(), "Boss06_Body04_02.png");
    EXPECT_EQ(boss->rightEngine()->frameName(), "Boss06_Body04_02.png");
    clearShots();
    const std::vector<Shot> got = shotsFor(2.f);
    ASSERT_EQ(boss->stage(), BossStage::FirstTransition);
    EXPECT_FALSE(boss->isCheck());
    // Two seconds hold two pairs; one laser fewer is accepted for the edge of the window.
    EXPECT_GE(count(got, BULLET_LASER), 2 * 2 - 1);
    EXPECT_EQ(count(got, BULLET_03), 0);
}

TEST_F(BossSixTest, StageTwoRocketsComeASecondInThenEveryTwoWithRings) {
    auto boss = addBoss<CBossSix>();
    reach(*boss, BossStage::FirstTransition);
    // Steps without striking, so that stage two starts with the boss at full strength and is not
    // cut short.
    until([&] { return boss->stage() == BossStage::StageTwo; }, 20.f);
    EXPECT_EQ(boss->target(), boss->rightEngine());
    clearShots();
    log_.fresh(*layer_);
    std::vector<std::pair<int, Shot>> rockets, rings;
    // The 305 frames hold rockets near 61, 182 and 303 and rings near 121 and 242, hence three
    // rockets and two rings of eight.
    for (int f = 1; f <= 5 * 60 + 5; ++f) {
        frames(1);
        for (CBullet* b : log_.fresh(*layer_)) {
            if (b->kind() == BULLET_TRACKROCKET) rockets.push_back({f, Shot::of(*b)});
            else if (b->zOrder() == ZOrder::BossEffect) rings.push_back({f, Shot::of(*b)});
        }
    }
    ASSERT_EQ(rockets.size(), 3u);
    EXPECT_NEAR(rockets[0].first, 61, 1) << "the rocket timer starts at 1.0";
    EXPECT_NEAR(rockets[1].first - rockets[0].first, 121, 1);
    expectNear(rockets[0].second.direction, {-1.f, 0.f});
    EXPECT_EQ(rockets[0].second.damage, 28);
    EXPECT_EQ(rockets[0].second.z, ZOrder::Enemy);
    ASSERT_EQ(rings.size(), 2u * 8u);
    EXPECT_NEAR(rings[0].first, 121, 1);
    for (int i = 0; i < 8; ++i) {
        // Eight shots 45 degrees apart close the circle, starting straight up and going clockwise.
        expectNear(rings[i].second.direction, rotatedClockwise({0.f, 1.f}, float(i) * 45.f));
        EXPECT_FLOAT_EQ(rings[i].second.speed, 300.f);
        EXPECT_EQ(rings[i].second.damage, 18);
    }
    // The ring's centre is 275 x 0.034 = 9.35 below the boss's; the tolerance allows for the
    // shots' first movement.
    expectNear(rings[0].second.position, boss->position() - Vec2{0.f, 275.f * 0.034f}, 6.f);
}

TEST_F(BossSixTest, DiesWithEveryPartBrokenAndShrinks) {
    auto boss = inStage<CBossSix>(BossStage::StageTwo);
    // One point more than needed, to show that the hit points end at 0.
    boss->underAttack(boss->hitPoints() + 1);
    EXPECT_EQ(boss->stage(), BossStage::Destroyed);
    EXPECT_EQ(boss->hitPoints(), 0);
    EXPECT_EQ(boss->body(1)->frameName(), "Boss06_Body01_02.png");
    EXPECT_EQ(boss->body(2)->frameName(), "Boss06_Body02_02.png");
    EXPECT_EQ(boss->body(3)->frameName(), "Boss06_Body03_02.png");
    EXPECT_EQ(boss->leftTurret()->frameName(), "Boss06_Gun01_02.png");
    EXPECT_EQ(boss->rightTurret()->frameName(), "Boss06_Gun01_02.png");
    // Gives the turrets something to aim at, so that the absence of lasers cannot be put down to a
    // missing plane.
    addPlane({240.f, 100.f});
    clearShots();
    const std::vector<Shot> got = shotsFor(2.f);
    EXPECT_EQ(count(got, BULLET_LASER), 0) << "the turret loop ends with the boss";
    until([&] { return !boss->hasParent(); }, 20.f);
    EXPECT_TRUE(g->levelWon);
}

TEST_F(BossSixTest, EndlessStagesUseTheirOwnBases) {
    g->levelNumber = kEndlessLevel;
    g->endlessWave = 2;  // x 1.8
    auto boss = inStage<CBossSix>(BossStage::StageOne);
    // Wave 2 scales a base of 10000 to 18000; stage two has its own base, 15000, which gives
    // 27000. In the campaign both stages have 27500.
    EXPECT_EQ(boss->hitPoints(), 18000);
    boss->underAttack(boss->hitPoints());
    // Read straight after the blow, since the new value is set as the transition begins.
    EXPECT_EQ(boss->hitPoints(), 27000);
}

}  // namespace
