// Boss four: the entry from the lower right, pairs and rings while it patrols,
// then the standing stream of varying speed, rockets and rings.

#include "tests/game/bosses/BossFixture.h"

#include "game/bosses/BossRules.h"
#include "game/bosses/CBossFour.h"

namespace {

using engine::Vec2;

// Unit vector of about (-0.707, -0.707). Both the pairs and the stream start from it, and turning
// it counterclockwise by 90 degrees gives down right.
const Vec2 kDownLeft = Vec2{-1.f, -1.f}.normalized();

class CBossFourTest : public BossTest {
protected:
    // The level number is written after the base set-up, so nothing done there can overwrite it.
    void SetUp() override {
        BossTest::SetUp();
        g->levelNumber = 4;
    }
};

// Timed at 60 frames a second, so 8.5 s is 510 frames. The patrol then starts at (144, 570) and
// reaches (336, 570) three seconds later.
TEST_F(CBossFourTest, RisesFromTheLowerRightAndPatrolsAfterEightAndAHalfSeconds) {
    auto boss = addBoss<CBossFour>();
    expectNear(boss->position(), {480.f, -290.f});
    EXPECT_FLOAT_EQ(boss->scale(), 1.5f);
    EXPECT_EQ(boss->hitPoints(), 15000);
    const int frames = until([&] { return boss->stage() == BossStage::StageOne; });
    EXPECT_NEAR(frames, 510, 2);
    expectNear(boss->position(), {0.3f * 480.f, 0.8f * 800.f - 70.f});
    EXPECT_EQ(boss->target(), boss->rearHull());
    seconds(3.f);
    expectNear(boss->position(), {0.7f * 480.f, 0.8f * 800.f - 70.f}, 3.f);
}

// The hull that can be hit changes with the stage: the rear one first, the front one once the rear
// is broken. Each row starts a new boss directly in its stage.
TEST_F(CBossFourTest, OnlyTheRearHullThenTheFrontHullCanBeHit) {
    const struct { BossStage stage; bool front; } table[] = {{BossStage::StageOne, false}, {BossStage::StageTwo, true}};
    for (const auto& row : table) {
        auto boss = inStage<CBossFour>(row.stage);
        auto part = row.front ? boss->frontHull() : boss->rearHull();
        auto other = row.front ? boss->rearHull() : boss->frontHull();
        EXPECT_EQ(boss->target(), part);
        // A hull's box is relative to the boss, so the boss's corner must be added before it can
        // be compared with the box used for hits.
        engine::Rect want = part->boundingBox();
        want.origin += corner(*boss);
        EXPECT_EQ(boss->getCurBoundbox(), want);
        engine::Rect otherBox = other->boundingBox();
        otherBox.origin += corner(*boss);
        // The centre of the other hull is tested, not its whole box, so the two boxes may overlap
        // at their edges.
        EXPECT_FALSE(boss->getCurBoundbox().containsPoint({otherBox.midX(), otherBox.midY()}));
        // The boss of this row has to go before the next row adds its own to the same layer.
        boss->removeFromParent(true);
    }
}

// Bullets come out two by two: i / 2 picks the direction and i % 2 the side, even ones on the
// left. Bullet 3, for example, flies straight down from the right side.
TEST_F(CBossFourTest, PairsLeaveBothSidesOfTheBottomPodInThreeDirections) {
    auto boss = inStage<CBossFour>(BossStage::StageOne);
    clearShots();
    boss->firePairs();
    auto volley = shots();
    ASSERT_EQ(volley.size(), 6u);
    const float spread = boss->bottomPod()->contentSize().width * 0.3f;
    // The muzzle lies 145 points under the boss's position, so a boss at y 570 fires from y 425.
    const float y = boss->position().y - 290.f * 0.5f;
    const Vec2 dirs[] = {kDownLeft, {0.f, -1.f}, Vec2{1.f, -1.f}.normalized()};
    for (int i = 0; i < 6; ++i) {
        expectNear(volley[i]->direction(), dirs[i / 2]);
        expectNear(volley[i]->position(), {boss->position().x + (i % 2 ? spread : -spread), y});
        EXPECT_EQ(volley[i]->kind(), BULLET_03);
        EXPECT_FLOAT_EQ(volley[i]->speed(), 150.f);
        EXPECT_EQ(volley[i]->damage(), 14);
        EXPECT_EQ(volley[i]->zOrder(), ZOrder::EnemyBullet);
    }
}

// Eight bullets 45 degrees apart close the circle, starting straight up and going clockwise. The
// order in which they are made is part of what is checked.
TEST_F(CBossFourTest, RingsOfEightAreDrawnOverTheOtherBullets) {
    auto boss = inStage<CBossFour>(BossStage::StageOne);
    clearShots();
    boss->fireRing();
    auto ring = shots();
    ASSERT_EQ(ring.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        expectNear(ring[i]->direction(), rotatedClockwise({0.f, 1.f}, float(i) * 45.f));
        expectNear(ring[i]->position(), boss->position() - Vec2{0.f, 290.f * 0.034f});
        EXPECT_FLOAT_EQ(ring[i]->speed(), 300.f);
        EXPECT_EQ(ring[i]->zOrder(), ZOrder::BossEffect);
    }
    // Two steps make 90 degrees, which is to the right. The literal vector fixes the sense of
    // rotation without relying on the helper used in the loop.
    expectNear(ring[2]->direction(), {1.f, 0.f});
}

// Per second of each stage: pairs (6 a second) or rockets (one per 2 s), rings every 2 s.
TEST_F(CBossFourTest, RingsKeepComingEveryTwoSecondsInBothStages) {
    for (BossStage stage : {BossStage::StageOne, BossStage::StageTwo}) {
        auto boss = inStage<CBossFour>(stage);
        // Drains the log, so bullets already in the layer when the stage begins are not counted.
        log_.fresh(*layer_);
        int rings = 0, rockets = 0, pairs = 0;
        // Rings fall due near frames 120, 240 and 360. The ten extra frames let in a third ring
        // that comes slightly late and still end long before a fourth.
        for (int f = 0; f < 6 * 60 + 10; ++f) {
            frames(1);
            for (CBullet* b : log_.fresh(*layer_)) {
                // Rockets are sorted out by kind first. Stream bullets share the rings' z-order
                // but stay under speed 250, so they match no branch and are left out of all three
                // counts.
                if (b->kind() == BULLET_TRACKROCKET) ++rockets;
                else if (b->zOrder() == ZOrder::BossEffect && b->speed() == 300.f) ++rings;
                else if (b->zOrder() == ZOrder::EnemyBullet) ++pairs;
            }
        }
        EXPECT_EQ(rings, 3 * 8) << "stage " << stage;
        if (stage == BossStage::StageOne) {
            EXPECT_EQ(rockets, 0);
            // The slack of six bullets is one full volley, as the last one may fall on either side
            // of the end.
            EXPECT_NEAR(pairs, 6 * 6, 6);
        } else {
            EXPECT_EQ(rockets, 3);
            EXPECT_EQ(pairs, 0);
        }
        boss->removeFromParent(true);
    }
}

TEST_F(CBossFourTest, TheStreamSpeedChangesWithEachDirectionNotWithinOne) {
    auto boss = inStage<CBossFour>(BossStage::StageTwo);
    expectNear(boss->position(), {240.f, 0.65f * 800.f - 70.f});
    clearShots();
    log_.fresh(*layer_);
    std::vector<Shot> stream;  // copied as they appear: bullets leave the screen and go
    for (int f = 0; f < 8 * 60; ++f) {
        frames(1);
        for (CBullet* b : log_.fresh(*layer_))
            if (b->zOrder() == ZOrder::BossEffect && b->kind() == BULLET_03 && b->speed() != 300.f)
                stream.push_back(Shot::of(*b));
    }
    // The boss stands still for the whole eight seconds, so the muzzle worked out from its present
    // position holds for all the recorded bullets.
    expectNear(boss->position(), {240.f, 0.65f * 800.f - 70.f});
    // Eighteen shots are one full turn: six directions of three shots.
    ASSERT_GE(stream.size(), 18u);
    const Vec2 muzzle = corner(*boss) + boss->leftPod()->position() - Vec2{0.f, boss->leftPod()->contentSize().height * 0.5f};
    std::vector<float> speeds;
    // Walks in groups of three and drops an incomplete last group. With 20 shots the last group
    // starts at 15, and shots 18 and 19 are ignored.
    for (std::size_t i = 0; i + 2 < stream.size(); i += 3) {
        // Shots 0 to 2 give n = 0, down left; shots 15 to 17 give n = 5, which is 90 degrees on,
        // down right; shot 18 starts again at 0.
        const int n = int(i / 3) % 6;
        for (std::size_t k = i; k < i + 3; ++k) {
            expectNear(stream[k].direction, rotatedCounterClockwise(kDownLeft, float(n) * 18.f));
            EXPECT_FLOAT_EQ(stream[k].speed, stream[i].speed) << "one speed per direction";
            EXPECT_EQ(stream[k].mode, BULLET_03);
            EXPECT_EQ(stream[k].damage, 14);
        }
        // Below speed 250 a bullet covers less than 4.2 points in a frame, so 5 points of
        // tolerance allow for one frame of flight.
        expectNear(stream[i].position, muzzle, 5.f);  // it may have flown one frame
        EXPECT_GE(stream[i].speed, 150.f);
        EXPECT_LT(stream[i].speed, 250.f);
        speeds.push_back(stream[i].speed);
    }
    std::sort(speeds.begin(), speeds.end());
    // Smallest and largest differ, so at least two directions had different speeds; a constant
    // speed would pass the range checks but fail here.
    EXPECT_LT(speeds.front(), speeds.back());
}

TEST_F(CBossFourTest, BreaksTheRearHullThenDiesOnTheFrontHull) {
    auto boss = inStage<CBossFour>(BossStage::StageOne);
    // Damage equal to the hit points is enough to end the stage, and the points for the next one
    // are in place as soon as the call returns.
    boss->underAttack(boss->hitPoints());
    EXPECT_EQ(boss->hitPoints(), 20000);
    EXPECT_EQ(boss->rearHull()->frameName(), "Boss04_Body02_02.png");
    EXPECT_EQ(boss->bottomPod()->frameName(), "Boss04_Body03_02.png");
    // The side pods keep their whole picture until the front hull breaks.
    EXPECT_EQ(boss->leftPod()->frameName(), "Boss04_Body03_01.png");
    until([&] { return boss->stage() == BossStage::StageTwo; }, 20.f);
    // One point more than is left: the count must stop at 0 and not go below.
    boss->underAttack(boss->hitPoints() + 1);
    EXPECT_EQ(boss->stage(), BossStage::Destroyed);
    EXPECT_EQ(boss->hitPoints(), 0);
    EXPECT_EQ(boss->frontHull()->frameName(), "Boss04_Body01_02.png");
    EXPECT_EQ(boss->leftPod()->frameName(), "Boss04_Body03_02.png");
    EXPECT_EQ(boss->rightPod()->frameName(), "Boss04_Body03_02.png");
    // The end has two steps: the boss is hidden, by then shrunk to half size, and only later
    // leaves its parent. The scale is read in between.
    until([&] { return !boss->isVisible(); }, 20.f);
    EXPECT_FLOAT_EQ(boss->scale(), 0.5f);
    until([&] { return !boss->hasParent(); }, 3.f);
    EXPECT_EQ(boss->lifeState(), BossLife::Removed);
    EXPECT_TRUE(g->levelWon);
}

}  // namespace
