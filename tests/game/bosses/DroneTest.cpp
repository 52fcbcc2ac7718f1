// The drones: the 6.5 s start, turn-and-fire, hits like a boss, the wreck that
// stays, and the super bomb's blast reaching every active drone.

#include "tests/game/bosses/BossFixture.h"

#include <cmath>

#include "game/player/CSuperBomb.h"

namespace {

using engine::Vec2;

// Runs real drones inside the boss fixture's layer and steps the game by frames, so each timing
// claim is checked against simulated time. Most cases start from activeDrone, which adds a drone
// and lets its wait run out before the test touches it. Cases that call TargetLock or TargetFire
// by hand first stop the drone's actions, since its own cycle would otherwise turn it and fire as
// well. The bomb case sends real bombs through the layer one after another.
class DroneTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        // Level seven is the campaign level whose boss brings drones.
        g->levelNumber = 7;
    }
    std::shared_ptr<CDrone> addDrone(Vec2 at) {
        auto d = CDrone::createDrone();
        d->setPosition(at);
        layer_->addChild(d, ZOrder::Boss);
        return d;
    }
    std::shared_ptr<CDrone> activeDrone(Vec2 at) {
        auto d = addDrone(at);
        // This plays the whole start wait, so anything a test added earlier has aged by about 6.5
        // s when the drone is returned.
        until([&] { return d->isCheck(); });
        return d;
    }
    // One real super bomb of the salvo, on its way until it has exploded.
    void bombBlast() {
        auto bomb = CSuperBomb::createSuperBomb();
        layer_->addChild(bomb, ZOrder::SuperBomb);
        // The wait gives up after 5 s, so the check below is what tells a real blast from a
        // timeout.
        until([&] { return bomb->hasExploded(); }, 5.f);
        EXPECT_TRUE(bomb->hasExploded());
    }
};

// fmod keeps the sign of its input, hence the added turn and second fmod: -45 becomes 315, 450
// becomes 90 and 360 becomes 0.
float normalised(float degrees) { return std::fmod(std::fmod(degrees, 360.f) + 360.f, 360.f); }

TEST_F(DroneTest, WaitsSixAndAHalfSecondsBeforeItCanBeHitOrFire) {
    addPlane({240.f, 100.f});
    auto d = addDrone({240.f, 600.f});
    EXPECT_EQ(d->tag(), Tag::Drone);
    EXPECT_EQ(d->lifeState(), BossLife::Created);
    EXPECT_EQ(d->stage(), DroneStage::Waiting);
    EXPECT_EQ(d->hitPoints(), 11000);
    const int frames = until([&] { return d->isCheck(); });
    // 6.5 s at 60 frames a second is 390 frames. The plane has been there throughout, so the lack
    // of shots is not for want of a target.
    EXPECT_NEAR(frames, 390, 2);
    EXPECT_EQ(d->lifeState(), BossLife::Fighting);
    EXPECT_TRUE(shots().empty());
    // The first pair 1 s later: a 0.5 s wait, the turn, another 0.5 s.
    const int toFire = until([&] { return !shots().empty(); });
    EXPECT_NEAR(toFire, 60, 2);
}

TEST_F(DroneTest, DamageBeforeItsStartOrAfterItsEndDoesNothing) {
    auto d = addDrone({240.f, 600.f});
    // The blow exceeds the full 11000, so had it counted at all the drone would be dead.
    d->underAttack(20000);
    EXPECT_EQ(d->hitPoints(), 11000);
    EXPECT_TRUE(d->isColorNormal());
    EXPECT_FALSE(d->isDead());
    until([&] { return d->isCheck(); });
    d->underAttack(20000);
    EXPECT_TRUE(d->isDead());
    // An overshooting hit leaves exactly 0, not -9000, and a later hit on the wreck must not move
    // it.
    EXPECT_EQ(d->hitPoints(), 0);
    d->underAttack(500);
    EXPECT_EQ(d->hitPoints(), 0);
    EXPECT_FALSE(d->isCheck());
}

// Aim-angle cases: the drone turns itself to (aim + 180).
TEST_F(DroneTest, TurnsToThePlane) {
    const Vec2 at{240.f, 600.f};
    auto d = activeDrone(at);
    d->stopAllActions();
    // Offsets are from the drone, and an unturned drone faces straight down. A plane at lower
    // right (200, -200) has a clockwise aim of 135 from up, and 135 + 180 = 315; one directly left
    // has 270, and 270 + 180 = 450, which is 90.
    const struct { Vec2 plane; float turn; } table[] = {
        {{0.f, -300.f}, 0.f}, {{0.f, 150.f}, 180.f}, {{200.f, -200.f}, 315.f}, {{-100.f, 0.f}, 90.f}};
    for (const auto& row : table) {
        auto plane = addPlane(at + row.plane);
        d->setRotation(0.f);
        d->TargetLock();
        // Slightly longer than the half second between lock and fire, so the turn has ended when
        // the angle is read.
        seconds(0.55f);
        EXPECT_NEAR(normalised(d->rotation()), row.turn, 0.01f) << row.plane.x << "," << row.plane.y;
        // Each row must find only its own plane, and the check after the loop needs none left.
        plane->removeFromParent(true);
    }
    d->setRotation(33.f);
    d->TargetLock();  // no plane
    seconds(0.55f);
    EXPECT_FLOAT_EQ(d->rotation(), 33.f);
}

TEST_F(DroneTest, FiresAPairSixteenDegreesApartFromTwoMuzzles) {
    const Vec2 at{240.f, 600.f};
    auto d = activeDrone(at);
    d->stopAllActions();
    for (float turn : {0.f, 30.f, 180.f}) {
        d->setRotation(turn);
        clearShots();
        d->TargetFire();
        auto pair = shots();
        ASSERT_EQ(pair.size(), 2u);
        // The pair spreads outwards: at turn 0 the shot from the left muzzle heads 8 degrees
        // clockwise of down, which is to the left, and the other 8 degrees to the right.
        expectNear(pair[0]->direction(), rotatedClockwise({0.f, -1.f}, turn + 8.f));
        expectNear(pair[1]->direction(), rotatedClockwise({0.f, -1.f}, turn - 8.f));
        // Muzzles turn with the drone: for this one, turn 0 gives (235, 562) and turn 180 gives
        // (245, 638).
        expectNear(pair[0]->position(), at + rotatedClockwise({-5.f, -38.f}, turn));
        expectNear(pair[1]->position(), at + rotatedClockwise({5.f, -38.f}, turn));
        EXPECT_FLOAT_EQ(pair[0]->speed(), pair[1]->speed());
        EXPECT_GE(pair[0]->speed(), 150.f);
        EXPECT_LT(pair[0]->speed(), 250.f);
        for (CBullet* b : pair) {
            EXPECT_EQ(b->kind(), BULLET_03);
            EXPECT_EQ(b->mode(), BULLET_03);
            EXPECT_EQ(b->damage(), 22);
            EXPECT_EQ(b->zOrder(), ZOrder::BossEffect);
        }
    }
}

TEST_F(DroneTest, ItsBoxIsItsOwnAsTurned) {
    auto d = activeDrone({240.f, 600.f});
    d->stopAllActions();
    d->setRotation(0.f);
    const engine::Rect upright = d->getCurBoundbox();
    EXPECT_FLOAT_EQ(upright.size.width, 27.f);
    EXPECT_FLOAT_EQ(upright.size.height, 50.f);
    // The box is centred across but not along the drone: it reaches 38 below its position and 12
    // above, 50 in all.
    expectNear(upright.origin, {240.f - 13.5f, 600.f - 38.f});
    d->setRotation(90.f);
    const engine::Rect turned = d->getCurBoundbox();
    EXPECT_NEAR(turned.size.width, 50.f, 1e-3f);
    EXPECT_NEAR(turned.size.height, 27.f, 1e-3f);
    // A player bullet inside the box hits it.
    const int hp = d->hitPoints();
    // After the quarter turn the box runs from 38 left of the drone to 12 right of it, so its
    // middle is (227, 600), not the drone's own position.
    bulletAt({turned.midX(), turned.midY()}, 30);
    frames(1);
    EXPECT_EQ(d->hitPoints(), hp - 30);
    EXPECT_EQ(d->gun()->color(), engine::Color3B::red());
    frames(7);
    EXPECT_EQ(d->gun()->color(), engine::Color3B::white());
}

TEST_F(DroneTest, AWreckKeepsItsTurnAndStaysWithoutFiring) {
    addPlane({400.f, 100.f});
    auto d = activeDrone({240.f, 600.f});
    // A second running action means the turn has begun beside the firing cycle. Ten frames later
    // the drone is part way round, as the plane is not straight below it.
    until([&] { return d->numberOfRunningActions() > 1; });  // mid-turn
    frames(10);
    d->underAttack(d->hitPoints());
    const float turn = d->rotation();
    EXPECT_NE(turn, 0.f);
    EXPECT_EQ(d->stage(), DroneStage::Destroyed);
    EXPECT_EQ(d->gun()->frameName(), "Boss07_Gun01_02.png");
    // Shots already in flight are dropped, so anything found after 5 s could only come from the
    // wreck.
    clearShots();
    seconds(5.f);
    EXPECT_FLOAT_EQ(d->rotation(), turn);
    EXPECT_TRUE(shots().empty());
    EXPECT_TRUE(d->hasParent());
    EXPECT_TRUE(d->isDead());
}

TEST_F(DroneTest, TheBombHitsEveryActiveDroneWhereverItIs) {
    std::vector<std::shared_ptr<CDrone>> active;
    for (Vec2 at : {Vec2{20.f, 20.f}, Vec2{460.f, 780.f}, Vec2{240.f, 400.f}, Vec2{-40.f, 900.f}})
        active.push_back(addDrone(at));
    // All four were added in the same frame, so when the first can be hit the others can too.
    until([&] { return active[0]->isCheck(); });
    // Its wait starts only here, and the three blasts have to land before that wait is over.
    auto waiting = addDrone({240.f, 500.f});
    auto wreck = active.back();
    wreck->underAttack(wreck->hitPoints());
    active.pop_back();
    for (int n = 0; n < 3; ++n) bombBlast();
    for (std::size_t i = 0; i < active.size(); ++i) EXPECT_EQ(active[i]->hitPoints(), 11000 - 3 * 1000) << i;
    EXPECT_EQ(waiting->hitPoints(), 11000) << "not yet active";
    EXPECT_EQ(wreck->hitPoints(), 0);
    // Leaves each drone 500 points, less than the 1000 one blast takes, so the next bomb must kill
    // it.
    for (auto& d : active) d->underAttack(d->hitPoints() - 500);
    bombBlast();
    for (std::size_t i = 0; i < active.size(); ++i) EXPECT_TRUE(active[i]->isDead()) << i;
}

TEST_F(DroneTest, ReportsItsOwnState) {
    auto d = activeDrone({240.f, 600.f});
    const std::string json = dumpOf(*d);
    EXPECT_NE(json.find("\"state\":6"), std::string::npos) << json;
    EXPECT_NE(json.find("\"stage\":2"), std::string::npos) << json;
    EXPECT_NE(json.find("\"hp\":11000"), std::string::npos) << json;
    EXPECT_NE(json.find("\"box\":["), std::string::npos) << json;
}

}  // namespace
