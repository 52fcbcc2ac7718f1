// Boss five: the entry from the lower left, the turret that turns to the
// plane and fires a laser along its turn, the stream, the rocket pairs, the
// part exposed in each stage and the resting points.

#include "tests/game/bosses/BossFixture.h"

#include "game/bosses/CBossFive.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::Vec2;

// Sets level five for every test, which gives the boss its fixed hit points; the endless test
// replaces the level before it makes its boss.
class BossFiveTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        g->levelNumber = 5;
    }
    // Lets the battle run for the given time and keeps the lasers among the shots fired, so each
    // call also moves the boss on.
    std::vector<Shot> lasers(float seconds) {
        std::vector<Shot> out = shotsFor(seconds);
        std::erase_if(out, [](const Shot& s) { return s.kind != BULLET_LASER; });
        return out;
    }
};

TEST_F(BossFiveTest, RisesFromTheLowerLeftAndPatrolsAfterEightAndAHalfSeconds) {
    auto boss = addBoss<CBossFive>();
    expectNear(boss->position(), {0.f, -283.f});
    EXPECT_FLOAT_EQ(boss->scale(), 1.5f);
    EXPECT_EQ(boss->hitPoints(), 15000);
    const int frames = until([&] { return boss->stage() == BossStage::StageOne; });
    // 8.5 s at 60 frames a second are 510 frames; two frames of tolerance absorb rounding in the
    // summed time.
    EXPECT_NEAR(frames, 510, 2);
    // The entry ends at (96, 570), and 2 s later the patrol has brought the boss to about (384,
    // 605).
    expectNear(boss->position(), {0.2f * 480.f, 0.8f * 800.f - 70.f});
    EXPECT_FLOAT_EQ(boss->scale(), 1.f);
    EXPECT_EQ(boss->turret()->rotation(), 0.f) << "the turret is idle during the entry";
    seconds(2.f);
    expectNear(boss->position(), {0.8f * 480.f, 0.8f * 800.f - 35.f}, 3.f);
}

TEST_F(BossFiveTest, EachStageExposesOnePartWithItsHitPoints) {
    const struct { BossStage stage; int part, hp; } table[] = {
        {BossStage::StageOne, 4, 15000}, {BossStage::StageTwo, 2, 15000}, {BossStage::StageThree, 3, 9000}};
    for (const auto& row : table) {
        auto boss = inStage<CBossFive>(row.stage);
        EXPECT_EQ(boss->target(), boss->body(row.part)) << row.stage;
        EXPECT_EQ(boss->hitPoints(), row.hp) << row.stage;
        // The part's box is relative to the boss, so the boss's corner is added to compare it with
        // the hit box in layer coordinates.
        engine::Rect want = boss->body(row.part)->boundingBox();
        want.origin += corner(*boss);
        EXPECT_EQ(boss->getCurBoundbox(), want);
        EXPECT_TRUE(boss->isCheck());
        // Each row builds a new boss, and the old one must not stay beside it in the layer.
        boss->removeFromParent(true);
    }
}

TEST_F(BossFiveTest, OnlyTheExposedPartTakesPlayerBullets) {
    auto boss = inStage<CBossFive>(BossStage::StageOne);
    const int hp = boss->hitPoints();
    auto miss = bulletAt(corner(*boss) + boss->body(2)->position());
    frames(1);
    EXPECT_EQ(boss->hitPoints(), hp) << "the left track is armoured in stage one";
    // The bullet that did no harm is taken away so that it cannot add to the damage measured next.
    miss->removeFromParent(true);
    const engine::Rect box = boss->getCurBoundbox();
    bulletAt({box.midX(), box.midY()}, 40);
    frames(1);
    EXPECT_EQ(boss->hitPoints(), hp - 40);
}

// Brings any angle into the range from 0 up to but not including 360, since a turn may end on a
// negative value: -45 stays -45 in the inner fmod, becomes 315 by the addition and is kept by the
// outer one.
float normalised(float degrees) { return std::fmod(std::fmod(degrees, 360.f) + 360.f, 360.f); }

// Aim-angle cases: the turret turns to (aim + 180) and its laser flies at the plane.
TEST_F(BossFiveTest, TheTurretTurnsToThePlaneAndFiresAlongItsTurn) {
    auto boss = inStage<CBossFive>(BossStage::StageOne);
    boss->stopAllActions();  // hold the boss still so that the plane's bearing is fixed
    const Vec2 at = boss->position();
    // At rotation 0 the turret points straight down and the angle grows clockwise. A plane below
    // left therefore needs 45, one above 180, one to the right 270 and one below right 315.
    const struct { Vec2 plane; float turn; } table[] = {
        {{0.f, -300.f}, 0.f},      // straight below
        {{0.f, 300.f}, 180.f},     // straight above: it fires upwards
        {{200.f, -200.f}, 315.f},  // below right
        {{-200.f, -200.f}, 45.f},  // below left
        {{-200.f, 200.f}, 135.f},  // above left
        {{300.f, 0.f}, 270.f},     // level, to the right
    };
    for (const auto& row : table) {
        auto plane = addPlane(at + row.plane);
        // A turn still running from the firing loop would fight the one under test, and starting
        // from 0 makes the rows independent of each other.
        boss->turret()->stopAllActions();
        boss->turret()->setRotation(0.f);
        boss->lockToTarget();
        seconds(0.55f);
        const float turn = boss->turret()->rotation();
        EXPECT_NEAR(normalised(turn), row.turn, 0.01f) << row.plane.x << "," << row.plane.y;
        // Clears earlier shots so that the first one found below is the laser from lockToFire.
        clearShots();
        boss->lockToFire();
        auto laser = shots().at(0);
        expectNear(laser->direction(), row.plane.normalized());
        // The laser starts 56 points from the boss's centre towards the plane: for the plane at
        // (200, -200) that is about (39.6, -39.6).
        expectNear(laser->position(), at + row.plane.normalized() * 56.f);
        EXPECT_FLOAT_EQ(laser->rotation(), turn);
        EXPECT_EQ(laser->kind(), BULLET_LASER);
        EXPECT_EQ(laser->mode(), BULLET_LASER);
        EXPECT_FLOAT_EQ(laser->speed(), 150.f);
        EXPECT_EQ(laser->damage(), 26);
        EXPECT_EQ(laser->zOrder(), ZOrder::BossEffect);
        // With two planes in the layer the next row could aim at the wrong one.
        plane->removeFromParent(true);
        clearShots();
    }
}

TEST_F(BossFiveTest, WithNoPlaneTheTurretTurnsNothingAndFiresAsItPoints) {
    auto boss = inStage<CBossFive>(BossStage::StageOne);
    boss->turret()->stopAllActions();
    boss->turret()->setRotation(200.f);
    boss->lockToTarget();
    seconds(0.6f);
    EXPECT_FLOAT_EQ(boss->turret()->rotation(), 200.f);
    clearShots();
    boss->lockToFire();
    // Pointing down turned clockwise by 200 degrees gives about (0.34, 0.94), upwards and slightly
    // right.
    expectNear(shots().at(0)->direction(), rotatedClockwise({0.f, -1.f}, 200.f));
}

TEST_F(BossFiveTest, TheLaserKeepsTheTurnOfItsMomentThoughThePlaneMoves) {
    auto boss = inStage<CBossFive>(BossStage::StageOne);
    boss->stopAllActions();
    auto plane = addPlane(boss->position() - Vec2{0.f, 300.f});
    boss->turret()->stopAllActions();
    boss->lockToTarget();
    seconds(0.55f);
    // Aiming and firing are separate steps. The plane moves between them, and the shot must follow
    // the turret's rotation, not the plane's new place.
    plane->setPosition(boss->position() + Vec2{300.f, 0.f});
    clearShots();
    boss->lockToFire();
    expectNear(shots().at(0)->direction(), {0.f, -1.f});
}

TEST_F(BossFiveTest, OneLaserASecondInEveryStageOneLoopOnly) {
    addPlane({240.f, 100.f});
    for (BossStage stage : {BossStage::StageOne, BossStage::StageTwo, BossStage::StageThree}) {
        auto boss = inStage<CBossFive>(stage);
        // One laser a second gives four in 4 s. If the loop of an earlier stage kept running
        // beside the new one, the later stages would give about twice as many.
        EXPECT_EQ(lasers(4.f).size(), 4u) << "stage " << stage;
        boss->removeFromParent(true);
    }
}

TEST_F(BossFiveTest, TheTurretIsIdleThroughEachTransition) {
    addPlane({240.f, 100.f});
    auto boss = inStage<CBossFive>(BossStage::StageOne);
    boss->underAttack(boss->hitPoints());
    const float turn = boss->turret()->rotation();
    // At one laser a second this window would hold about two if the firing loop ran on through the
    // transition.
    const std::vector<Shot> during = lasers(2.f);
    EXPECT_TRUE(during.empty());
    EXPECT_EQ(boss->stage(), BossStage::FirstTransition);
    EXPECT_FLOAT_EQ(boss->turret()->rotation(), turn);
}

TEST_F(BossFiveTest, StageOneStreamsOneShotEveryHalfSecondFromTheFirstFrame) {
    auto boss = fightingBoss<CBossFive>();
    clearShots();
    // The result is dropped on purpose: it marks the present bullets as seen, so the later calls
    // return new ones.
    log_.fresh(*layer_);
    std::vector<Shot> stream;
    for (int f = 0; f < 3 * 60; ++f) {
        if (f > 0) frames(1);
        for (CBullet* b : log_.fresh(*layer_))
            if (b->kind() == BULLET_10) stream.push_back(Shot::of(*b));
    }
    frames(1);
    for (CBullet* b : log_.fresh(*layer_))
        if (b->kind() == BULLET_10) stream.push_back(Shot::of(*b));
    // One shot every half second gives six in 3 s; a shot at either edge of the window may add or
    // remove one.
    EXPECT_NEAR(int(stream.size()), 6, 1);
    for (const Shot& s : stream) {
        expectNear(s.direction, {0.f, -1.f});
        EXPECT_FLOAT_EQ(s.speed, 150.f);
        EXPECT_EQ(s.damage, 16);
        EXPECT_EQ(s.z, ZOrder::EnemyBullet);
    }
}

TEST_F(BossFiveTest, RocketPairsLeaveTheLeftThenTheRightSide) {
    // The inner and outer values are fractions of a width of 400 points, so the rockets start 44
    // and 90 points from the boss's centre, left in stage two and right in stage three.
    const struct { BossStage stage; float dir, inner, outer; } table[] = {
        {BossStage::StageTwo, -1.f, -0.11f, -0.225f}, {BossStage::StageThree, 1.f, 0.11f, 0.225f}};
    for (const auto& row : table) {
        auto boss = inStage<CBossFive>(row.stage);
        clearShots();
        boss->fireRockets();
        auto pair = shots();
        ASSERT_EQ(pair.size(), 2u);
        std::vector<float> xs;
        for (CBullet* r : pair) {
            EXPECT_EQ(r->kind(), BULLET_TRACKROCKET);
            EXPECT_EQ(r->mode(), BULLET_TRACKROCKET);
            EXPECT_FLOAT_EQ(r->speed(), 250.f);
            EXPECT_EQ(r->damage(), 26);
            EXPECT_EQ(r->zOrder(), ZOrder::Enemy);
            expectNear(r->direction(), {row.dir, 0.f});
            EXPECT_NEAR(r->position().y, boss->position().y + 283.f * 0.165f, 1e-3f);
            xs.push_back(r->position().x - boss->position().x);
        }
        // Sorting makes the check independent of the order in which the two rockets are created;
        // the left pair then reads -90, -44 and the right pair 44, 90.
        std::sort(xs.begin(), xs.end());
        EXPECT_NEAR(xs[0], 400.f * std::min(row.inner, row.outer), 1e-3f);
        EXPECT_NEAR(xs[1], 400.f * std::max(row.inner, row.outer), 1e-3f);
        // Every 2 s.
        clearShots();
        log_.fresh(*layer_);
        int rockets = 0;
        // Three volleys of two fit into 6 s, and the five extra frames let the third one count
        // even if rounding delays it slightly.
        for (int f = 0; f < 6 * 60 + 5; ++f) {
            frames(1);
            for (CBullet* b : log_.fresh(*layer_)) rockets += b->kind() == BULLET_TRACKROCKET;
        }
        EXPECT_EQ(rockets, 6);
        boss->removeFromParent(true);
    }
}

TEST_F(BossFiveTest, BreaksTheNoseAndTheLeftTrackAndRestsAfterEach) {
    auto boss = inStage<CBossFive>(BossStage::StageOne);
    boss->underAttack(boss->hitPoints());
    // The broken pictures appear with the hit that ends the stage, before the transition has run,
    // while part 2 stays whole until its own stage ends.
    EXPECT_EQ(boss->body(1)->frameName(), "Boss05_Body01_02.png");
    EXPECT_EQ(boss->body(4)->frameName(), "Boss05_Body04_02.png");
    EXPECT_EQ(boss->body(2)->frameName(), "Boss05_Body02_01.png");
    reach(*boss, BossStage::StageTwo);
    // The first rest is at (360, 485), the second at (120, 485).
    expectNear(boss->position(), {0.75f * 480.f, 0.65f * 800.f - 35.f});
    boss->underAttack(boss->hitPoints());
    EXPECT_EQ(boss->body(2)->frameName(), "Boss05_Body02_02.png");
    reach(*boss, BossStage::StageThree);
    expectNear(boss->position(), {0.25f * 480.f, 0.65f * 800.f - 35.f});
    seconds(3.f);
    // The boss does not patrol in stage three but fights from its resting point.
    expectNear(boss->position(), {0.25f * 480.f, 0.65f * 800.f - 35.f});
    boss->underAttack(boss->hitPoints());
    EXPECT_EQ(boss->stage(), BossStage::Destroyed);
    EXPECT_EQ(boss->body(3)->frameName(), "Boss05_Body03_02.png");
    until([&] { return !boss->isVisible(); }, 20.f);
    // By the time it vanishes the dying boss has shrunk to half size.
    EXPECT_FLOAT_EQ(boss->scale(), 0.5f);
}

TEST_F(BossFiveTest, EndlessStagesGrowFromTheirBases) {
    g->levelNumber = kEndlessLevel;
    g->endlessWave = 3;  // x 2.2
    auto boss = inStage<CBossFive>(BossStage::StageOne);
    // The endless bases are 8000, 8000 and 9000, unlike the fixed 15000, 15000 and 9000 of level
    // five, so wave three gives 17600, 17600 and 19800.
    EXPECT_EQ(boss->hitPoints(), int(2.2f * 8000.f));
    boss->underAttack(boss->hitPoints());
    // The next stage's hit points are in place as soon as the hit lands, before the transition is
    // over.
    EXPECT_EQ(boss->hitPoints(), int(2.2f * 8000.f));
    reach(*boss, BossStage::StageTwo);
    boss->underAttack(boss->hitPoints());
    EXPECT_EQ(boss->hitPoints(), int(2.2f * 9000.f));
}

}  // namespace
