// Bullets: set-up by kind, motion by mode, homing targets, hits for player
// and enemy bullets, rockets shot down, the shield's reflection and removal.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/MissingPictures.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "tests/game/player/PlayerFieldFixture.h"
#include "tests/game/projectiles/FakeTargets.h"

namespace {

// Adds makers for bullets and targets to the player fixture. What they make goes on the same layer
// with a battle z order, so the search for targets meets the nodes in child order.
class BulletTest : public PlayerFieldTest {
protected:
    // Creates a bullet, places it and only then adds it to the layer. A mode of BULLET_01 counts
    // as not set and is replaced by the kind, so this helper cannot give another kind the
    // BULLET_01 mode. The tag decides the side and with it the z order.
    std::shared_ptr<CBullet> shoot(int tag, BULLET_KINDS kind, engine::Vec2 at, BULLET_DATA data = {}) {
        if (data.mode == BULLET_01) data.mode = kind;
        auto b = CBullet::createBullet(tag, data, kind);
        b->setPosition(at);
        layer_->addChild(b, tag == Tag::PlayerBullet ? ZOrder::PlayerBullet : ZOrder::EnemyBullet);
        return b;
    }
    // Data for a bullet with no speed, so that whether it hits depends on where the test puts it
    // and not on a frame's travel.
    BULLET_DATA still(int damage = 10) {
        BULLET_DATA d;
        d.speed = 0.f;
        d.damage = damage;
        return d;
    }
    // The target gets a raw pointer to hits_. That is sound because TearDown drops the layer and
    // resets the engine before the members of this class are destroyed.
    std::shared_ptr<FakeTarget> target(int tag, engine::Vec2 at, int z = ZOrder::Enemy) {
        auto t = FakeTarget::create(tag, at);
        t->log = &hits_;
        layer_->addChild(t, z);
        return t;
    }
    // The targets struck, in order and with one entry per hit, so a target hit twice appears
    // twice.
    std::vector<const FakeTarget*> hits_;
};

// Checks bullets straight after creation, before any frame could turn, grow or animate them.
TEST_F(BulletTest, EachKindIsSetUpWithItsPicture) {
    struct Case {
        BULLET_KINDS kind;
        int tag;
        const char* frame;
        float rotation;  // < -999: random
        float scale;
        bool effect;
    };
    // The side matters as well as the kind: a player's BULLET_TRACKROCKET starts upright at full
    // size, while an enemy's starts turned to its direction, at half size and with one child node.
    const Case cases[] = {
        {BULLET_01, Tag::PlayerBullet, "Bullet_01.png", 90.f, 1.f, false},
        {BULLET_04, Tag::EnemyBullet, "Bullet_04.png", 90.f, 1.f, false},
        {BULLET_10, Tag::EnemyBullet, "Bullet_10.png", 90.f, 1.f, false},
        {BULLET_FIREBALL, Tag::PlayerBullet, "Bullet05_01.png", 0.f, 1.f, false},
        {BULLET_TRACKROCKET, Tag::PlayerBullet, "Bullet06_01.png", 0.f, 1.f, false},
        {BULLET_TRACKROCKET, Tag::EnemyBullet, "Bullet06_01.png", 90.f, 0.5f, true},
        {BULLET_SUPERGUN, Tag::PlayerBullet, "Bullet07_01.png", 0.f, 1.f, false},
        {BULLET_LASER, Tag::PlayerBullet, "Bullet08_01.png", 90.f, 1.f, false},
        {BULLET_THUNDERBALL, Tag::EnemyBullet, "Bullet09_01.png", 180.f, 0.3f, false},
        {BULLET_SINBALL_LEFT, Tag::PlayerBullet, "Bullet11_01.png", 0.f, 1.f, false},
        {BULLET_CRESCENT_RIGHT, Tag::PlayerBullet, "Bullet13_01.png", -1000.f, 1.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " tag " << c.tag);
        BULLET_DATA d;
        d.mode = c.kind;
        // Pointing right makes the kinds that turn to their direction stand out: they read 90,
        // while the others keep a fixed 0 or 180 whatever the direction.
        d.direction = {1.f, 0.f};
        auto b = CBullet::createBullet(c.tag, d, c.kind);
        EXPECT_EQ(b->tag(), c.tag);
        EXPECT_EQ(b->state(), CBullet::kFlying);
        EXPECT_EQ(b->frameName(), c.frame);
        // A random angle can only be checked by its range, from 0 up to but not including 360.
        if (c.rotation < -999.f) {
            EXPECT_GE(b->rotation(), 0.f);
            EXPECT_LT(b->rotation(), 360.f);
        } else {
            EXPECT_FLOAT_EQ(b->rotation(), c.rotation);
        }
        EXPECT_FLOAT_EQ(b->scale(), c.scale);
        EXPECT_EQ(b->childrenCount(), c.effect ? 1u : 0u);
        EXPECT_EQ(b->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    }
    auto odd = CBullet::createBullet(Tag::EnemyBullet, BULLET_DATA{}, static_cast<BULLET_KINDS>(20));
    EXPECT_EQ(odd->state(), CBullet::kFlying) << "an unknown kind is a plain bullet without a picture";
    EXPECT_EQ(odd->contentSize(), engine::Size());
    // It asked for the plain picture of kind 20, which no sheet has: told, and taken here as expected.
    const std::vector<engine::MissingPicture> missing = engine::takeMissingPictures();
    ASSERT_EQ(missing.size(), 1u);
    // The picture number is the kind plus one, so 20 asks for 21.
    EXPECT_EQ(missing[0].name, "Bullet_21.png");
}

// One frame must run before the looping action has put a picture up. Only the start of the name is
// compared, since which picture of the series shows does not matter.
TEST_F(BulletTest, AnimatedKindsLoopTheirSeries) {
    auto b = shoot(Tag::PlayerBullet, BULLET_FIREBALL, {240.f, 100.f}, still());
    frames(1);
    EXPECT_EQ(b->frameName().rfind("Bullet05_", 0), 0u);
    EXPECT_EQ(b->numberOfRunningActions(), 1u);
}

// At 600 points a second one frame covers 10 points, and along (0.6, 0.8) that is 6 across and 8
// up: from (240, 200) to (246, 208). A spin of 6 degrees a frame is one turn a second, and 18 is
// three.
TEST_F(BulletTest, StraightModesMoveAlongTheirDirectionAndSomeSpin) {
    struct Case {
        BULLET_KINDS mode;
        float spinPerFrame;
    };
    for (Case c : {Case{BULLET_01, 0.f}, Case{BULLET_03, 6.f}, Case{BULLET_04, 6.f}, Case{BULLET_10, 0.f},
                   Case{BULLET_LASER, 0.f}, Case{BULLET_SUPERGUN, 0.f}, Case{BULLET_CRESCENT_LEFT, 18.f}}) {
        SCOPED_TRACE(c.mode);
        BULLET_DATA d;
        d.mode = c.mode;
        d.speed = 600.f;
        d.direction = {0.6f, 0.8f};
        auto b = shoot(Tag::PlayerBullet, c.mode, {240.f, 200.f}, d);
        const float r0 = b->rotation();
        frames(1);
        EXPECT_NEAR(b->position().y, 208.f, 1e-3);
        // A crescent moves sideways by a rule of its own, covered by a later test, so here only
        // its y is compared.
        if (c.mode != BULLET_CRESCENT_LEFT) {
            EXPECT_NEAR(b->position().x, 246.f, 1e-3);
        }
        EXPECT_NEAR(b->rotation() - r0, c.spinPerFrame, 1e-3);
        b->removeFromParent();
    }
}

// One swing always takes 360 points of climb, so the period is 360 / speed: 0.8 s at 450. The
// right ball swings first to +45 and the left one to -45.
TEST_F(BulletTest, SineBallsSwingAcrossTheirStartWithAFixedWavelength) {
    BULLET_DATA d;
    d.speed = 450.f;
    d.amplitude = 45.f;
    d.mode = BULLET_SINBALL_RIGHT;
    auto right = shoot(Tag::PlayerBullet, BULLET_SINBALL_RIGHT, {240.f, 100.f}, d);
    d.mode = BULLET_SINBALL_LEFT;
    auto left = shoot(Tag::PlayerBullet, BULLET_SINBALL_LEFT, {240.f, 100.f}, d);
    frames(13);  // the move of frame k uses the age (k - 1) / 60: a quarter period is 0.2 s
    EXPECT_NEAR(right->position().x, 285.f, 0.01f);
    EXPECT_NEAR(left->position().x, 195.f, 0.01f);
    // The climb counts all 13 moves, 97.5 points, although the swing has only reached the age of
    // 12 frames.
    EXPECT_NEAR(right->position().y, 100.f + 13 * 450.f / 60.f, 0.01f);
    // Frame 49 moves with the age 48 / 60 = 0.8 s, which brings both balls back over their start.
    frames(36);  // 0.8 s: one whole period (360 / 450)
    EXPECT_NEAR(right->position().x, 240.f, 0.2f);  // 6.28 is not quite two pi
    EXPECT_NEAR(left->position().x, 240.f, 0.2f);
}

// With no speed only the drift is left. Each frame adds amplitude times age, not scaled by the
// frame time: 7 * (0 + 1 + ... + 9) / 60 = 5.25 points after ten frames. A second move in any
// frame would overshoot this sum.
TEST_F(BulletTest, CrescentsDriftFasterWithAgeOncePerFrame) {
    BULLET_DATA d;
    d.speed = 0.f;
    d.amplitude = 7.f;
    d.mode = BULLET_CRESCENT_RIGHT;
    auto b = shoot(Tag::PlayerBullet, BULLET_CRESCENT_RIGHT, {100.f, 300.f}, d);
    frames(10);
    float expected = 100.f;
    for (int k = 0; k < 10; ++k) expected += 7.f * float(k) / 60.f;
    EXPECT_NEAR(b->position().x, expected, 1e-3);
}

// Takes a rocket through its whole search: nothing to home on, the first fit target, the change to
// the next one when that fails its check, and no target again.
TEST_F(BulletTest, PlayerRocketFliesStraightUntilAnEnemyComesThenHomesOnTheFirst) {
    BULLET_DATA d;
    d.speed = 100.f;
    d.mode = BULLET_TRACKROCKET;
    auto rocket = shoot(Tag::PlayerBullet, BULLET_TRACKROCKET, {240.f, 100.f}, d);
    target(Tag::Boss, {100.f, 700.f}, ZOrder::Boss);   // never a homing target
    target(Tag::Drone, {100.f, 700.f}, ZOrder::Boss);
    frames(5);
    EXPECT_EQ(rocket->targetTag(), 0);
    EXPECT_FLOAT_EQ(rocket->rotation(), 0.f);
    EXPECT_NEAR(rocket->position().y, 100.f + 5 * 100.f / 60.f, 1e-3);

    // Stands before the helicopter in child order but fails its check, so the rocket has to pass
    // over it.
    auto hidden = target(Tag::Enemy, {60.f, 500.f});
    hidden->checkable = false;
    auto heli = target(Tag::Helicopter, {400.f, 500.f});
    auto plane = target(Tag::Enemy, {420.f, 500.f});
    frames(1);
    EXPECT_EQ(rocket->targetTag(), Tag::Helicopter);
    EXPECT_EQ(rocket->target(), heli);

    // Toward the lower-left corner of the helicopter's box, at twice the error a second.
    const float r = rocket->rotation();
    // The aim is worked out before the frame runs, from where the rocket stands at that moment.
    // Reading it afterwards would give a slightly different angle.
    const engine::Vec2 aim = heli->boundingBox().origin - rocket->position();
    const float e = std::atan(aim.x / aim.y) * 57.29578f - r;
    frames(1);
    EXPECT_NEAR(rocket->rotation(), r + e * 2.f / 60.f, 1e-3);

    heli->checkable = false;  // kept until its isCheck fails, then the next in child order
    frames(1);
    EXPECT_EQ(rocket->target(), plane);
    // The test lets go of its own pointer too, so nothing here keeps the plane alive. The other
    // two candidates are not checkable, which leaves the rocket without a target.
    plane->removeFromParent();
    plane.reset();
    frames(1);
    EXPECT_EQ(rocket->targetTag(), 0) << "a target gone from the battle is let go";
}

// The same steering as toward a helicopter but with a factor of 4 in place of 2: each frame closes
// 4 / 60 of the remaining angle.
TEST_F(BulletTest, RocketOnAnEnemyPlaneTurnsFourTimesTheErrorASecond) {
    BULLET_DATA d;
    d.speed = 100.f;
    d.mode = BULLET_TRACKROCKET;
    auto rocket = shoot(Tag::PlayerBullet, BULLET_TRACKROCKET, {240.f, 100.f}, d);
    auto plane = target(Tag::Enemy, {440.f, 300.f});
    frames(1);  // finds it, turns once
    const float r = rocket->rotation();
    const engine::Vec2 aim = plane->boundingBox().origin - rocket->position();
    const float e = std::atan(aim.x / aim.y) * 57.29578f - r;
    frames(1);
    EXPECT_NEAR(rocket->rotation(), r + e * 4.f / 60.f, 1e-3);
    // Direction follows rotation, with 0 pointing up and angles growing clockwise, so x is the
    // sine of the angle.
    EXPECT_NEAR(rocket->direction().x, std::sin(rocket->rotation() / 57.29578f), 1e-5);
}

// Records how far the rocket turns on each of 300 frames, five seconds in all. Its turn is a fixed
// step per frame and not a share of the error: 120 / 60 = 2 degrees at first, then 6 / 60 = 0.1.
TEST_F(BulletTest, EnemyRocketTurnsFastForFourSecondsThenSlowly) {
    auto p = activePlayer(PLAYER_PLANE_01, {240.f, 160.f});
    p->setAutoFly();  // parked: a target that does not shoot back
    BULLET_DATA d;
    d.speed = 60.f;
    d.mode = BULLET_TRACKROCKET;
    d.direction = {1.f, 0.f};
    auto rocket = shoot(Tag::EnemyBullet, BULLET_TRACKROCKET, {60.f, 760.f}, d);
    std::vector<float> turns;
    float last = rocket->rotation();
    for (int i = 0; i < 300; ++i) {
        frames(1);
        turns.push_back(std::fabs(rocket->rotation() - last));
        last = rocket->rotation();
    }
    EXPECT_EQ(rocket->targetTag(), Tag::Player);
    EXPECT_NEAR(turns[0], 2.f, 1e-3);     // 120 degrees a second
    // Entry 238 is frame 239, just short of 240 frames or 4 s. Entries 239 and 240 are left out
    // because rounding in the summed frame times could put the change on either side.
    EXPECT_NEAR(turns[238], 2.f, 1e-3);   // still within 4 s
    EXPECT_NEAR(turns[241], 0.1f, 1e-3);  // 6 degrees a second after that
    EXPECT_NEAR(turns[299], 0.1f, 1e-3);
    EXPECT_FLOAT_EQ(rocket->scale(), 1.f) << "grown to full size";
}

// The ball starts at 180, straight down. The player is to its left, which is clockwise from there,
// so the first frame adds 60 / 60 = 1 degree.
TEST_F(BulletTest, ThunderBallHomesOnThePlayerForFourSecondsOnly) {
    auto p = activePlayer(PLAYER_PLANE_01, {240.f, 160.f});
    p->setAutoFly();
    BULLET_DATA d;
    d.speed = 30.f;
    d.mode = BULLET_THUNDERBALL;
    auto ball = shoot(Tag::EnemyBullet, BULLET_THUNDERBALL, {400.f, 700.f}, d);
    frames(1);
    EXPECT_NEAR(ball->rotation(), 181.f, 1e-3) << "toward the player, at 60 degrees a second";
    frames(239);
    frames(1);
    // After 241 frames the four seconds are over. From here neither angle nor direction may change
    // at all, hence the exact comparison over another second.
    const float r = ball->rotation();
    const engine::Vec2 dir = ball->direction();
    frames(60);
    EXPECT_FLOAT_EQ(ball->rotation(), r);
    EXPECT_EQ(ball->direction(), dir);
}

// The tank is added second but has the lower z order, so it comes first in child order and takes
// both hits, although the bullets lie on the plane as well.
TEST_F(BulletTest, APlayerBulletHitsOnlyTheFirstEnemyInChildOrderAndFeedsTheGauge) {
    auto plane = target(Tag::Enemy, {240.f, 400.f}, ZOrder::Enemy);
    auto tank = target(Tag::Army, {245.f, 400.f}, ZOrder::Army);  // drawn first: hit first
    auto bullet = shoot(Tag::PlayerBullet, BULLET_01, {240.f, 400.f}, still(25));
    auto second = shoot(Tag::PlayerBullet, BULLET_01, {242.f, 402.f}, still(25));
    // Close enough to full that the two hits reach the cap of 100.
    g->bombGauge = 99.8f;
    frames(1);
    EXPECT_EQ(hits_, (std::vector<const FakeTarget*>{tank.get(), tank.get()})) << "one hit per bullet";
    EXPECT_EQ(tank->damageTaken, (std::vector<int>{25, 25}));
    EXPECT_TRUE(plane->damageTaken.empty());
    EXPECT_FLOAT_EQ(g->bombGauge, 100.f);
    EXPECT_EQ(bullet->state(), CBullet::kRemoved);
    EXPECT_TRUE(bullet->hasParent()) << "gone on the next frame";
    frames(1);
    EXPECT_FALSE(bullet->hasParent());
    // The spent bullets were still on the layer when this frame began, and they must not strike a
    // second time.
    EXPECT_EQ(tank->damageTaken.size(), 2u);

    tank->checkable = false;  // no longer hittable: the next in order takes it
    auto third = shoot(Tag::PlayerBullet, BULLET_01, {240.f, 400.f}, still(5));
    frames(1);
    EXPECT_EQ(plane->damageTaken, std::vector<int>{5});
    EXPECT_FLOAT_EQ(g->bombGauge, 100.f) << "at most full";
}

// Lays 41 by 41 motionless bullets around each target and counts in advance how many boxes meet.
// The shapes cover turning, uneven and mirrored scale and an anchor off the centre.
TEST_F(BulletTest, HitsFollowTheExactBoxesOfTurnedAndScaledTargets) {
    // Bullets all around targets of several shapes: a hit exactly when the
    // two bounding boxes meet, edges included.
    struct Shape {
        float rotation, scaleX, scaleY, anchorX;
    };
    const Shape shapes[] = {{0.f, 1.f, 1.f, 0.5f}, {45.f, 1.5f, 1.5f, 0.5f}, {30.f, 0.5f, 2.f, 0.f}, {200.f, -1.f, 1.f, 1.f}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.rotation);
        auto t = target(Tag::Enemy, {240.f, 400.f});
        t->setRotation(shape.rotation);
        t->setScale(shape.scaleX, shape.scaleY);
        t->setAnchorPoint({shape.anchorX, 0.5f});
        // Read only after rotation, scale and anchor are set, since each of them changes the box.
        const engine::Rect box = t->boundingBox();
        int expected = 0;
        std::vector<std::shared_ptr<CBullet>> bullets;
        for (float dx = -70.f; dx <= 70.f; dx += 3.5f) {
            for (float dy = -70.f; dy <= 70.f; dy += 3.5f) {
                auto b = CBullet::createBullet(Tag::PlayerBullet, still(1), BULLET_01);
                b->setPosition(240.f + dx, 400.f + dy);
                expected += b->boundingBox().intersectsRect(box);
                layer_->addChild(b, ZOrder::PlayerBullet);
                bullets.push_back(b);
            }
        }
        frames(1);
        // Keeps the count below from passing on zero hits against zero expected.
        EXPECT_GT(expected, 0);
        EXPECT_EQ(int(t->damageTaken.size()), expected);
        for (auto& b : bullets) b->removeFromParent();
        t->removeFromParent();
    }
}

// Levels 3 and 7 accept only the boss with their own number, and level 8 takes the number from
// endlessBoss: 5 lets BOSS_05 be hit and 0 lets none. On level 1 even BOSS_01 is passed over.
TEST_F(BulletTest, BossesAreHitOnlyThroughTheClassTheLevelNames) {
    struct Case {
        int level, endlessBoss;
        BOSS_KINDS boss;
        bool hit;
    };
    const Case cases[] = {
        {1, 0, BOSS_01, false}, {3, 0, BOSS_03, true},  {3, 0, BOSS_04, false},
        {7, 0, BOSS_07, true},  {8, 5, BOSS_05, true},  {8, 5, BOSS_02, false},
        {8, 0, BOSS_02, false},
    };
    // Covers y from 500 to 540, so the bullet at 520 is inside and the one at 400 is well below.
    const engine::Rect hitBox{200.f, 500.f, 80.f, 40.f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " boss " << c.boss);
        g->levelNumber = c.level;
        g->endlessBoss = c.endlessBoss;
        g->bombGauge = 0.f;
        auto boss = FakeBoss::create(c.boss, hitBox);
        layer_->addChild(boss, ZOrder::Boss);
        auto outside = shoot(Tag::PlayerBullet, BULLET_01, {240.f, 400.f}, still());  // on the node, off the box
        auto inside = shoot(Tag::PlayerBullet, BULLET_01, {240.f, 520.f}, still());
        frames(1);
        EXPECT_EQ(boss->damageTaken.size(), c.hit ? 1u : 0u);
        EXPECT_EQ(inside->state(), c.hit ? CBullet::kRemoved : CBullet::kFlying);
        EXPECT_EQ(outside->state(), CBullet::kFlying);
        EXPECT_FLOAT_EQ(g->bombGauge, 0.f) << "boss hits do not feed the gauge";
        outside->removeFromParent();
        inside->removeFromParent();
        boss->removeFromParent();
    }
}

// The bullet is 10 points off the centre each way and still hits. Unlike a hit on an enemy plane,
// this one leaves the bomb gauge alone.
TEST_F(BulletTest, DronesAreHitThroughTheirOwnBox) {
    auto drone = target(Tag::Drone, {240.f, 400.f}, ZOrder::Boss);
    auto bullet = shoot(Tag::PlayerBullet, BULLET_01, {250.f, 410.f}, still(7));
    frames(1);
    EXPECT_EQ(drone->damageTaken, std::vector<int>{7});
    EXPECT_FLOAT_EQ(g->bombGauge, 0.f);
}

// Three hits of 10 take the hit points through 20 and 10 to 0, and at 0 the rocket still flies. It
// is the next hit, arriving with nothing left, that sets off the explosion. One frame is run per
// bullet so that each hit is seen alone.
TEST_F(BulletTest, AnEnemyRocketIsShotDownOnTheFourthHitOfTen) {
    auto rocket = shoot(Tag::EnemyBullet, BULLET_TRACKROCKET, {240.f, 400.f}, still());
    auto plain = shoot(Tag::EnemyBullet, BULLET_01, {240.f, 400.f}, still());
    const int expectedHp[] = {20, 10, 0};
    for (int hp : expectedHp) {
        shoot(Tag::PlayerBullet, BULLET_01, {240.f, 400.f}, still(10));
        frames(1);
        EXPECT_EQ(rocket->hitPoints(), hp);
        EXPECT_EQ(rocket->state(), CBullet::kFlying);
    }
    shoot(Tag::PlayerBullet, BULLET_01, {240.f, 400.f}, still(10));
    frames(1);
    EXPECT_EQ(rocket->hitPoints(), 0);
    EXPECT_EQ(rocket->state(), CBullet::kExploding);
    EXPECT_EQ(rocket->frameName(), "Bullet06_EX.png");
    EXPECT_FALSE(rocket->isCheck());
    EXPECT_EQ(plain->state(), CBullet::kFlying) << "only rockets are shot at";

    // Lies on both the exploding rocket and the plain enemy bullet. It stays in flight, so neither
    // of them stops it.
    auto late = shoot(Tag::PlayerBullet, BULLET_01, {240.f, 400.f}, still(10));
    frames(1);
    EXPECT_EQ(late->state(), CBullet::kFlying) << "an exploding rocket is not hit again";
    frames(60);
    EXPECT_FALSE(rocket->hasParent()) << "removed after its explosion";
}

// Runs the same bullet from below without and then with the shield, beside two from above at
// different distances. The player's total loss shows which of them got through: 10 at first, then
// 20 and no more.
TEST_F(BulletTest, EnemyBulletsHurtThePlayerAndTheShieldReflectsOnlyThoseFromAbove) {
    g->armorLevel = 0;
    auto p = activePlayer(PLAYER_PLANE_01, {240.f, 300.f});  // its own shots fly clear of the targets below
    const engine::Vec2 at = p->position();

    auto below = shoot(Tag::EnemyBullet, BULLET_01, at + engine::Vec2{0.f, -10.f}, still(10));
    frames(1);
    EXPECT_EQ(p->fullHp() - p->hp(), 10);
    EXPECT_EQ(below->state(), CBullet::kRemoved);

    p->addItem(ITEM_SHIELDTAKEN);
    auto fromBelow = shoot(Tag::EnemyBullet, BULLET_01, at + engine::Vec2{0.f, -10.f}, still(10));
    // The offset (30, 40) is 50 points long, so the reflected bullet leaves along (0.6, 0.8),
    // straight away from the plane's position.
    auto above = shoot(Tag::EnemyBullet, BULLET_01, at + engine::Vec2{30.f, 40.f}, still(10));
    auto far = shoot(Tag::EnemyBullet, BULLET_01, at + engine::Vec2{0.f, 64.f}, still(10));
    frames(1);
    EXPECT_EQ(fromBelow->state(), CBullet::kRemoved) << "the shield covers only the front";
    EXPECT_EQ(p->fullHp() - p->hp(), 20);
    EXPECT_EQ(above->tag(), Tag::PlayerBullet);
    EXPECT_NEAR(above->direction().x, 0.6f, 1e-5);
    EXPECT_NEAR(above->direction().y, 0.8f, 1e-5);
    EXPECT_EQ(above->state(), CBullet::kFlying);
    EXPECT_EQ(far->tag(), Tag::EnemyBullet) << "64 points is out of reach";

    // The reflected bullet now hits enemies and no longer the player.
    auto enemy = target(Tag::Enemy, above->position());
    frames(1);
    EXPECT_EQ(enemy->damageTaken, std::vector<int>{10});
    EXPECT_EQ(p->fullHp() - p->hp(), 20);
}

// The field is 480 by 800. A bullet goes only when it is strictly further out than its own width
// or height: at x = -w it stays, half a point beyond that it is removed.
TEST_F(BulletTest, BulletsGoOnlyWhenMoreThanTheirOwnSizeBeyondTheEdge) {
    // Never added to the layer; it only supplies the picture size from which the edge cases are
    // built.
    auto probe = CBullet::createBullet(Tag::EnemyBullet, still(), BULLET_01);
    const float w = probe->contentSize().width, h = probe->contentSize().height;
    ASSERT_GT(w, 0.f);
    struct Case {
        engine::Vec2 at;
        bool removed;
    };
    const Case cases[] = {
        {{240.f, 800.f + h}, false}, {{240.f, 800.f + h + 0.5f}, true}, {{240.f, -h}, false},
        {{240.f, -h - 0.5f}, true},  {{-w, 400.f}, false},              {{-w - 0.5f, 400.f}, true},
        {{480.f + w, 400.f}, false}, {{480.f + w + 0.5f, 400.f}, true},
    };
    std::vector<std::shared_ptr<CBullet>> bullets;
    for (const Case& c : cases) bullets.push_back(shoot(Tag::EnemyBullet, BULLET_01, c.at, still()));
    // Two frames, because a bullet marked as removed leaves the layer only on the frame after.
    frames(2);
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(!bullets[i]->hasParent(), cases[i].removed);
    }
}

// The text is compared as a whole, so the order of the keys counts too. The mode reads 7 because
// shoot copies the kind into it, and state 1 is a bullet in flight.
TEST_F(BulletTest, DumpReportsKindDamageAndOwner) {
    auto b = shoot(Tag::EnemyBullet, BULLET_LASER, {240.f, 400.f}, still(12));
    std::string out;
    skybolt::JsonWriter w(out);
    w.beginObject();
    b->dumpState(w);
    w.endObject();
    EXPECT_EQ(out, "{\"state\":1,\"kind\":7,\"mode\":7,\"damage\":12,\"player\":false}");
}

}  // namespace
