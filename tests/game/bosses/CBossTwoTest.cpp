// Boss two: the entry, aimed pairs and rings, the wings breaking off, the
// spinning wings' double spiral and the lasers, the short death.

#include "tests/game/bosses/BossFixture.h"

#include <cmath>

#include "game/bosses/BossRules.h"
#include "game/bosses/CBossTwo.h"

namespace {

using engine::Vec2;

class CBossTwoTest : public BossTest {
protected:
    // Tells rings from the rest by kind alone, since the aimed pairs are BULLET_04. The order is
    // kept, and the pointers still refer to the bullets in the layer.
    std::vector<CBullet*> rings(const std::vector<CBullet*>& shots) {
        std::vector<CBullet*> out;
        for (CBullet* b : shots)
            if (b->kind() == BULLET_03) out.push_back(b);
        return out;
    }
};

// The boss starts above the screen at a fifth of its size and needs 12.5 s, 750 frames, to reach
// (144, 490). The two spare frames allow for time limits passing late.
TEST_F(CBossTwoTest, EntersSmallFromAboveOpensItsWingsAndFightsAfterTwelveAndAHalfSeconds) {
    auto boss = addBoss<CBossTwo>();
    expectNear(boss->position(), {240.f, 800.f + boss->base()->contentSize().height - 70.f});
    EXPECT_FLOAT_EQ(boss->scale(), 0.2f);
    EXPECT_EQ(boss->contentSize(), CBossTwo::kSize);
    const int frames = until([&] { return boss->stage() == BossStage::StageOne; });
    EXPECT_GE(frames, 750);
    EXPECT_LE(frames, 752);
    EXPECT_EQ(boss->lifeState(), BossLife::Fighting);
    EXPECT_FLOAT_EQ(boss->scale(), 1.f);
    expectNear(boss->position(), {0.3f * 480.f, 0.7f * 800.f - 70.f});
    const float mid = boss->base()->contentSize().width * 0.5f;
    // The open wings sit 43 points to either side of the middle of the base.
    EXPECT_FLOAT_EQ(boss->leftWing()->position().x, mid - 43.f);
    EXPECT_FLOAT_EQ(boss->rightWing()->position().x, mid + 43.f);
    EXPECT_TRUE(boss->isCheck());
    // In this stage the whole boss can be hit, not a single part.
    EXPECT_EQ(boss->getCurBoundbox(), boss->boundingBox());
}

TEST_F(CBossTwoTest, AnAimedPairLeavesBothWingsTowardsThePlane) {
    auto boss = inStage<CBossTwo>(BossStage::StageOne);
    clearShots();
    const Vec2 plane{200.f, 120.f};
    // The plane has to be there before the shot, because the bullets take their direction from its
    // position.
    addPlane(plane);
    boss->stageOneFire();
    auto pair = shots();
    ASSERT_EQ(pair.size(), 2u);
    // Wing positions are relative to the boss and are converted first. The offsets mirror each
    // other: 10 points outwards and 28 down.
    const Vec2 muzzles[] = {boss->convertToWorldSpace(boss->leftWing()->position()) + Vec2{-10.f, -28.f},
                            boss->convertToWorldSpace(boss->rightWing()->position()) + Vec2{10.f, -28.f}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pair[i]->kind(), BULLET_04);
        EXPECT_EQ(pair[i]->mode(), BULLET_01);
        EXPECT_FLOAT_EQ(pair[i]->speed(), 150.f);
        EXPECT_EQ(pair[i]->damage(), 10);
        EXPECT_EQ(pair[i]->zOrder(), ZOrder::EnemyBullet);
        expectNear(pair[i]->position(), muzzles[i]);
        // Each bullet aims from its own muzzle, so the two paths are not parallel but meet at the
        // plane.
        expectNear(pair[i]->direction(), (plane - muzzles[i]).normalized());
    }
}

TEST_F(CBossTwoTest, ARingIsThirtyBulletsTwelveDegreesApart) {
    auto boss = inStage<CBossTwo>(BossStage::StageOne);
    clearShots();
    boss->fireRing();
    auto ring = shots();
    ASSERT_EQ(ring.size(), 30u);
    // Literal directions at chosen steps: 1 is 12 degrees or 0.2094 rad, 15 is 180 degrees,
    // straight down, and 25 is 300 degrees, up and to the left. Together they fix both the step
    // and the clockwise order.
    const struct { int i; Vec2 dir; } table[] = {
        {0, {0.f, 1.f}}, {1, {std::sin(0.20943951f), std::cos(0.20943951f)}}, {15, {0.f, -1.f}}, {25, {-0.8660254f, 0.5f}},
    };
    for (const auto& row : table) expectNear(ring[row.i]->direction(), row.dir);
    for (CBullet* b : ring) {
        EXPECT_EQ(b->kind(), BULLET_03);
        EXPECT_FLOAT_EQ(b->speed(), 200.f);
        EXPECT_EQ(b->damage(), 10);
        expectNear(b->position(), boss->position());
    }
}

TEST_F(CBossTwoTest, RingsComeInBurstsOfThreeFiveSecondsApartBesideThePairs) {
    auto boss = inStage<CBossTwo>(BossStage::StageOne);
    std::vector<int> ringFrames;
    int pairs = 0;
    log_.fresh(*layer_);
    // Counting starts at 1, so f is the number of frames run and a ring after 5 s is noted at 300.
    for (int f = 1; f <= 12 * 60; ++f) {
        frames(1);
        auto fresh = log_.fresh(*layer_);
        const auto ring = rings(fresh);
        if (!ring.empty()) {
            // A frame brings one whole ring or none, so the frame numbers stand for rings.
            EXPECT_EQ(ring.size(), 30u);
            ringFrames.push_back(f);
        }
        // Whatever is not a ring bullet belongs to a pair, as this stage fires nothing else.
        pairs += int(fresh.size() - ring.size());
    }
    // Two bursts, due at about frames 300, 330, 360, 660, 690 and 720. The last falls at the very
    // end of the loop, so a shorter loop would lose it.
    ASSERT_GE(ringFrames.size(), 6u);
    // 5 s, then 0.5 s apart; the next burst 5 s after the third ring.
    EXPECT_NEAR(ringFrames[0], 300, 2);
    EXPECT_NEAR(ringFrames[1] - ringFrames[0], 30, 2);
    EXPECT_NEAR(ringFrames[2] - ringFrames[1], 30, 2);
    EXPECT_NEAR(ringFrames[3] - ringFrames[2], 300, 2);
    EXPECT_GT(pairs, 0) << "the aimed pairs run at the same time";
    EXPECT_EQ(pairs % 2, 0);
}

TEST_F(CBossTwoTest, TheWingsBreakWithoutAChainAndFlyToTheTopCorners) {
    auto boss = inStage<CBossTwo>(BossStage::StageOne);
    // Noted before the blow, to show that changing the wings' pictures and z-order does not make
    // them jump.
    const Vec2 leftAt = boss->leftWing()->position(), rightAt = boss->rightWing()->position();
    boss->underAttack(boss->hitPoints() + 1);
    EXPECT_EQ(boss->stage(), BossStage::FirstTransition);
    EXPECT_EQ(boss->hitPoints(), CBossTwo::kHitPoints);
    EXPECT_EQ(boss->leftWing()->frameName(), "Boss02_WL02_02.png");
    EXPECT_EQ(boss->rightWing()->frameName(), "Boss02_WR02_02.png");
    // Below zero a child is drawn behind its parent, so the broken wings pass under the base.
    EXPECT_EQ(boss->leftWing()->zOrder(), -1);
    expectNear(boss->leftWing()->position(), leftAt);
    expectNear(boss->rightWing()->position(), rightAt);
    const Vec2 restingAt = boss->position();
    clearShots();

    // For these two seconds the boss neither moves nor fires, although both attacks were running
    // before.
    seconds(2.f);
    expectNear(boss->position(), restingAt);
    EXPECT_TRUE(shots().empty()) << "no rings and no pairs in the transition";
    // The wings come loose when their parent changes from the boss to the layer; from then on
    // their positions are layer coordinates.
    until([&] { return boss->leftWing()->parent() == layer_; }, 3.f);
    // Fetched again after the change of parent, so the checks hold whether or not the wings are
    // still the same objects.
    auto left = boss->leftWing(), right = boss->rightWing();
    ASSERT_EQ(left->parent(), layer_);
    EXPECT_EQ(left->frameName(), "Boss02_WL01_01.png");
    EXPECT_EQ(right->frameName(), "Boss02_WR01_01.png");
    EXPECT_EQ(left->zOrder(), ZOrder::Enemy);
    // The flight starts at the boss's own position and ends at (96, 570) and (384, 570).
    expectNear(left->position(), restingAt);
    const int frames = until([&] { return boss->stage() == BossStage::StageTwo; }, 6.f);
    EXPECT_NEAR(frames, 240, 2) << "2 s of flight, then 2 s";
    expectNear(left->position(), {0.2f * 480.f, 0.8f * 800.f - 70.f});
    expectNear(right->position(), {0.8f * 480.f, 0.8f * 800.f - 70.f});
    EXPECT_GT(left->rotation(), 0.f) << "the left wing turns clockwise";
    // Equal and opposite angles: the wings turn as mirror images.
    EXPECT_FLOAT_EQ(right->rotation(), -left->rotation());
    EXPECT_TRUE(boss->isCheck());
}

TEST_F(CBossTwoTest, TheDetachedWingsSprayADoubleSpiral) {
    auto boss = inStage<CBossTwo>(BossStage::StageTwo);
    auto left = boss->leftWing(), right = boss->rightWing();
    // Thirty steps of 12 degrees make a full turn, so the 31st pair, n = 30, must point straight
    // up again.
    for (int n = 0; n < 31; ++n) {
        // Cleared each round, so that index 0 is the left wing's new bullet and index 1 the
        // right's.
        clearShots();
        boss->fireSpiralPair();
        auto pair = shots();
        ASSERT_EQ(pair.size(), 2u);
        const float turn = float(n % 30) * 12.f;
        expectNear(pair[0]->position(), left->position());
        expectNear(pair[1]->position(), right->position());
        expectNear(pair[0]->direction(), rotatedClockwise({0.f, 1.f}, turn));
        // The right wing turns the other way: at n = 3 the left bullet is 36 degrees to the right
        // of up, this one 36 degrees to the left.
        expectNear(pair[1]->direction(), rotatedCounterClockwise({0.f, 1.f}, turn));
        EXPECT_EQ(pair[0]->kind(), BULLET_04);
        EXPECT_FLOAT_EQ(pair[0]->speed(), 140.f);
    }
}

TEST_F(CBossTwoTest, StageTwoPatrolsThreePointsDroppingLasers) {
    auto boss = inStage<CBossTwo>(BossStage::StageTwo);
    clearShots();
    boss->stageTwoFire();
    auto laser = shots();
    ASSERT_EQ(laser.size(), 1u);
    EXPECT_EQ(laser[0]->kind(), BULLET_LASER);
    expectNear(laser[0]->direction(), {0.f, -1.f});
    EXPECT_FLOAT_EQ(laser[0]->speed(), 200.f);
    // The laser leaves from the lower edge of the base, half its height under the boss.
    expectNear(laser[0]->position(), boss->position() - Vec2{0.f, boss->base()->contentSize().height * 0.5f});

    // Over one patrol: three stops, three lasers each; spiral pairs every 0.1 s.
    log_.fresh(*layer_);
    std::vector<Vec2> stops;
    int lasers = 0, spiral = 0;
    for (int f = 0; f < 60 * 6; ++f) {
        frames(1);
        for (CBullet* b : log_.fresh(*layer_)) {
            if (b->kind() == BULLET_LASER) {
                ++lasers;
                // Lasers of one stop start from the same place, so only a shift of more than a
                // point counts as a new stop. Coming back to an earlier stop adds it again, which
                // is why the check asks for at least three.
                if (stops.empty() || stops.back().distance(b->position()) > 1.f) stops.push_back(b->position());
            } else {
                // One pair every seven frames gives 51 pairs in 360 frames, so about 102 bullets;
                // the tolerance of four is two pairs.
                ++spiral;
            }
        }
    }
    EXPECT_GE(stops.size(), 3u);
    // No stop may be cut short: lasers come in complete sets of three.
    EXPECT_EQ(lasers % 3, 0);
    // "Past 0.1 s" is the seventh frame at 60 per second.
    EXPECT_NEAR(spiral, 2 * (6 * 60 / 7), 4);
}

TEST_F(CBossTwoTest, DiesInAShortChainAndTakesItsWingsAlong) {
    auto boss = inStage<CBossTwo>(BossStage::StageTwo);
    // Kept from before the blow, to check at the end that the detached wing, which is no longer
    // the boss's child, is removed as well.
    auto left = boss->leftWing();
    boss->underAttack(boss->hitPoints());
    EXPECT_EQ(boss->stage(), BossStage::Destroyed);
    EXPECT_EQ(boss->lifeState(), BossLife::Dying);
    EXPECT_FALSE(boss->isCheck());
    // The expected time is 5.544 s of blasts and 0.5 s of moves, 362 frames; the limit of 12 s
    // only keeps a failing run from going on.
    int frames = until([&] { return !boss->hasParent(); }, 12.f);
    // Six blasts of 14 frames at 0.066 s and five moves of 0.1 s; no hiding, no wait.
    EXPECT_NEAR(frames, int((6 * 14 * 0.066f + 0.5f) * 60.f), 6);
    EXPECT_TRUE(boss->isVisible());
    // The boss goes while it is still shrinking, so its scale must lie strictly between 0.5 and 1.
    EXPECT_LT(boss->scale(), 1.f);
    EXPECT_GT(boss->scale(), 0.5f) << "removed before the shrink ends";
    EXPECT_EQ(boss->lifeState(), BossLife::Removed);
    EXPECT_FALSE(left->hasParent());
    EXPECT_TRUE(g->levelWon);
}

}  // namespace
