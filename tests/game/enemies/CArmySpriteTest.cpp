// Ground units: the build per kind, scrolling, the turret, the burst rhythm
// and the rocket tank's rhythm, the hatch, hits, the wreck.

#include "game/enemies/CArmySprite.h"
#include "game/rules/CAssess.h"
#include "tests/game/enemies/EnemyFixture.h"

// Puts ground units on the battle layer, runs frames and checks what they fire, how they take hits
// and when they go. spawn() builds a unit from its LAND_DATA and adds it to the layer;
// shotFrames() then steps the battle and notes the frame of each enemy bullet. Tests about firing
// or aiming add the player before the unit. Frame numbers are divided by 60 to compare them with
// seconds.
class ArmyTest : public EnemyTest {
protected:
    // The default start at y 1500 leaves room for ten seconds of scrolling: at the 110 points a
    // second used further down, the unit ends near y 400, still in play.
    std::shared_ptr<CArmySprite> spawn(ARMY_KINDS kind, engine::Vec2 at = {240.f, 1500.f}) {
        LAND_DATA d;
        d.point = at;
        d.kind = kind;
        auto a = CArmySprite::createArmy(kind, d);
        layer->addChild(a, ZOrder::Army);
        return a;
    }
    // The frames (counted from the unit's first) on which it fired, and the shots.
    std::vector<int> shotFrames(int frames, std::vector<BULLET_KINDS>* kinds = nullptr) {
        std::vector<int> at;
        // Each bullet adds one entry to both lists, so at[i] and (*kinds)[i] describe the same
        // shot.
        framesCollecting(frames, Tag::EnemyBullet, [&](CBullet& b, int frame) {
            at.push_back(frame);
            if (kinds) kinds->push_back(BULLET_KINDS(b.kind()));
        });
        return at;
    }
};

TEST_F(ArmyTest, BurstsComeTwoSecondsIntoActiveTimeThenInPairsEveryThreeSeconds) {
    addPlayer({240.f, 200.f});
    spawn(ARMY_TANK_01);
    std::vector<BULLET_KINDS> kinds;
    const std::vector<int> at = shotFrames(60 * 10, &kinds);
    // 2.5, 3.0, 3.5, then +2.5 and +3.0 after each burst's end: 6.0, 6.5, 9.0, 9.5.
    const std::vector<float> expected{2.5f, 3.0f, 3.5f, 6.0f, 6.5f, 9.0f, 9.5f};
    // Has to stop the test on a mismatch, because the loop indexes expected by the number of shots
    // and an eighth would read past its end.
    ASSERT_EQ(at.size(), expected.size());
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(float(at[i]) / 60.f, expected[i], 2.5f / 60.f) << i;
    for (BULLET_KINDS k : kinds) EXPECT_EQ(k, BULLET_03);
}

TEST_F(ArmyTest, TheRocketTankFiresOneHomingRocketEveryThreeSeconds) {
    addPlayer({240.f, 200.f});
    auto tank = spawn(ARMY_TANK_02);
    EXPECT_TRUE(tank->isVariantLook());
    EXPECT_EQ(tank->hull()->frameName(), "NPC_Tank02_02.png");
    EXPECT_EQ(tank->wreck()->frameName(), "NPC_Tank02_05.png");
    std::vector<BULLET_KINDS> kinds;
    const std::vector<int> at = shotFrames(60 * 10, &kinds);
    ASSERT_EQ(at.size(), 3u);
    // Shots are due at 3, 6 and 9 s. A fourth would come at 12 s, after the ten seconds run here.
    // The tolerance is two and a half frames.
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(float(at[i]) / 60.f, 3.f * float(i + 1), 2.5f / 60.f) << i;
    for (BULLET_KINDS k : kinds) EXPECT_EQ(k, BULLET_TRACKROCKET);
}

TEST_F(ArmyTest, FixedTurretsStayPutButTheirShotsFlyAtThePlane) {
    addPlayer({400.f, 200.f});
    auto tank = spawn(ARMY_TANK_07, {240.f, 1000.f});
    engine::Vec2 from, dir;
    bool fired = false;
    // Steps one frame at a time, since the unit scrolls and the muzzle offset needs its position
    // from the same moment. The position is read before the step, so about 110 / 60 = 1.8 points
    // of scroll may enter from.y, well inside the tolerance of 6.
    for (int i = 0; i < 60 * 3 && !fired; ++i) {
        const engine::Vec2 unit = tank->position();
        framesCollecting(1, Tag::EnemyBullet, [&](CBullet& b, int) {
            from = b.position() - unit;
            dir = b.direction();
            fired = true;
        });
    }
    ASSERT_TRUE(fired);
    EXPECT_FLOAT_EQ(tank->turret()->rotation(), 0.f);
    EXPECT_NEAR(from.x, 0.f, 0.5f);
    EXPECT_NEAR(from.y, -48.f, 6.f) << "48 points below the centre";
    // The plane is to the right of the unit and below it, so an aimed shot has positive x and
    // negative y even though the turret has not turned.
    EXPECT_GT(dir.x, 0.f);
    EXPECT_LT(dir.y, 0.f);
}

TEST_F(ArmyTest, TheTurretTracksThePlane) {
    addPlayer({240.f, 200.f});
    auto tank = spawn(ARMY_TANK_05, {240.f, 1000.f});
    frames(1);
    EXPECT_NEAR(tank->turret()->rotation(), 360.f, 0.01f) << "the player straight below: a nose-down turret turns fully round";
}

TEST_F(ArmyTest, HatchUnitsCannotBeHitUntilTheHatchIsOpen) {
    for (ARMY_KINDS kind : {ARMY_TANK_03, ARMY_TANK_04}) {
        auto tank = spawn(kind, {240.f, 600.f});
        EXPECT_EQ(tank->state(), CArmySprite::kOpening);
        ASSERT_TRUE(tank->hatch());
        // The opening lasts 7 * 0.2 = 1.4 s. At 60 frames the hatch is still moving; at 90 frames,
        // 1.5 s, it must be open.
        frames(60);
        EXPECT_FALSE(tank->isCheck()) << kind;
        frames(30);  // seven frames of 0.2 s
        EXPECT_EQ(tank->state(), CArmySprite::kActive) << kind;
        EXPECT_TRUE(tank->isCheck()) << kind;
        char open[32];
        // The number in the frame name is the enum value plus one, so this check depends on the
        // order of the enumerators.
        std::snprintf(open, sizeof open, "NPC_Tank%02d_16.png", kind + 1);
        EXPECT_EQ(tank->hatch()->frameName(), open);
        tank->removeFromParent();
    }
}

TEST_F(ArmyTest, ZeroHitPointsStandTheNextHitLeavesAWreckThatScrollsAway) {
    auto tank = spawn(ARMY_TANK_06, {240.f, 400.f});
    tank->underAttack(200);
    EXPECT_EQ(tank->state(), CArmySprite::kActive);
    EXPECT_EQ(tank->turret()->color(), engine::Color3B::red());
    tank->underAttack(1);
    EXPECT_EQ(tank->state(), CArmySprite::kDestroyed);
    EXPECT_FALSE(tank->isCheck());
    EXPECT_TRUE(tank->wreck()->isVisible());
    EXPECT_FALSE(tank->hull()->isVisible());
    EXPECT_EQ(g->score, 100);
    // Two neighbouring kinds share one statistics slot, hence the division by 2.
    EXPECT_EQ(g->groundDestroyed[ARMY_TANK_06 / 2], 1);
    const auto popups = ofClass<CAssess>();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1]->kind(), 3);
    tank->underAttack(1000);
    EXPECT_EQ(g->score, 100) << "a wreck takes no hits";

    seconds(1.5f);
    EXPECT_EQ(tank->state(), CArmySprite::kFinished);
    ASSERT_TRUE(tank->parent()) << "the wreck stays on the ground";
    const float y = tank->position().y;
    // 1.5 s of scrolling covers 165 points. The check asks for 1.4 s worth, 154, to leave some
    // slack.
    EXPECT_LT(y, 400.f - 110.f * 1.4f);
    // The wreck goes once it is 88 points below the bottom edge. From y 235 that is 323 points, or
    // 2.94 s, plus a tenth of a second as margin.
    seconds((y + 88.f) / 110.f + 0.1f);
    EXPECT_FALSE(tank->parent());
}

TEST_F(ArmyTest, AUnitThatScrollsOffWhileActiveGoesWithoutScore) {
    auto tank = spawn(ARMY_TANK_01, {240.f, 10.f});
    // From y 10 to y -88 is 98 points, about 0.9 s at 110 points a second, so 1.2 s is enough.
    seconds(1.2f);
    EXPECT_FALSE(tank->parent());
    EXPECT_EQ(g->score, 0);
    EXPECT_EQ(g->groundDestroyed, (std::array<int, 4>{}));
}
