/*
 * Drives whole battles through the phases of their layer, from spawning through the boss fight,
 * the airport approach and the landing to the tally. The tests open a battle with openBattle, move
 * time with step or stepUntil, and read the result from the layer, the scene and the shared game
 * data behind g(). Flags such as levelWon and endlessReload are written there by hand, and the
 * layer acts on them in the next step. Where the clock has to run past the boss time, the plane is
 * made invincible first, so that losing it cannot end the battle early.
 */
#include "BattleFixture.h"
#include "engine/runtime/Director.h"
#include "game/battle/BattleAutomation.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/HostCapabilities.h"

namespace {

// The plane counts as dead at once but explodes over the following frames, so a caller has to step
// on before a replacement or the result shows.
void destroyPlane(const std::shared_ptr<CPlayerSprite>& p) { p->underAttack(1000000); }

}  // namespace

TEST_F(BattleTest, SetUpLeavesTheSpawningPhaseWithOnePlaneInTheAir) {
    openBattle(1);
    auto l = layer();
    EXPECT_EQ(l->phase(), BattlePhase::Spawning);
    EXPECT_EQ(g()->lives, 2);  // the plane in the air took one
    ASSERT_EQ(childrenWithTag(Tag::Player).size(), 1u);
    EXPECT_EQ(childrenWithTag(Tag::Player)[0]->zOrder(), ZOrder::Player);
    EXPECT_TRUE(l->isTouchEnabled());
    EXPECT_TRUE(l->isBackKeyEnabled());
    EXPECT_FALSE(l->isAccelerometerEnabled());
    EXPECT_EQ(l->airEntriesLeft(), int(g()->getLevelPlaneData(1).size()));
    // Without this check the equality above would also hold for an empty script.
    EXPECT_GT(l->airEntriesLeft(), 0);
    EXPECT_FALSE(l->airport());
}

TEST_F(BattleTest, TiltIsListenedToOnlyWithTheGravityOption) {
    openBattle(1, 0, [](CGlobalData& g) { g.gravityControl = true; });
    EXPECT_TRUE(layer()->isAccelerometerEnabled());
}

TEST_F(BattleTest, OnAHostWithoutTiltTheGravityOptionStillSteersByTheFinger) {
    // Set before the battle opens, together with options that leave tilt as the chosen control, so
    // the finger has to take over on a host that cannot tilt.
    setHostCapabilities({.hasTiltSensor = false, .isDesktop = true});
    openBattle(1, 0, [](CGlobalData& g) {
        g.gravityControl = true;
        g.touchControl = false;
    });
    EXPECT_FALSE(layer()->isAccelerometerEnabled());
    step(70);
    // The touch must not come before the entry is over; 70 frames are about 1.17 s.
    ASSERT_EQ(plane()->state(), 2);
    const engine::Vec2 start = plane()->position();
    touch(0, start.x + 150.f, start.y);
    step(30);
    // The finger stays 150 points to the right for half a second. The plane must cover over 100 of
    // them, so it need not have arrived.
    EXPECT_GT(plane()->position().x, start.x + 100.f) << "the plane follows the finger";
    touch(2, start.x + 150.f, start.y);
}

TEST_F(BattleTest, BossPhaseComesStrictlyAfterTheBossTime) {
    BattleAutomation::setInvincible(true);  // the phases, not the fight
    openBattle(1);
    // Steps of 0.5 s add up exactly: the clock reaches 120.0 without passing it.
    step(240, 0.5f);
    EXPECT_FLOAT_EQ(layer()->scriptClock(), 120.f);
    EXPECT_EQ(layer()->phase(), BattlePhase::Spawning);
    // This step takes the clock to 120.5, the first value past 120. A comparison that included 120
    // would already have failed the Spawning check above.
    step(1, 0.5f);
    EXPECT_EQ(layer()->phase(), BattlePhase::BossFight);
    // In the boss fight nothing may drop: the last drop follows the battle clock.
    step(3);
    EXPECT_FLOAT_EQ(g()->lastDropTime, g()->battleClock);
}

TEST_F(BattleTest, SpawningConsumesOneEntryOfEachScriptPerFrameAndCountsIt) {
    openBattle(1);
    auto l = layer();
    const int air = l->airEntriesLeft(), ground = l->groundEntriesLeft();
    const auto script = g()->getLevelPlaneData(1);
    // Jump the clock far ahead: still one entry per frame.
    step(1, 100.f);
    EXPECT_EQ(l->airEntriesLeft(), air - 1);
    EXPECT_EQ(l->groundEntriesLeft(), ground - 1);
    // The jump leaves a backlog of overdue entries, so a step of ordinary length takes the second
    // one.
    step(1);
    EXPECT_EQ(l->airEntriesLeft(), air - 2);
    // Summed over all eight indices, because the first two entries may name different kinds of
    // aircraft.
    int appeared = 0;
    for (int k = 0; k < 8; ++k) appeared += g()->getAirScoreByIndex(k);
    EXPECT_EQ(appeared, 2);
}

TEST_F(BattleTest, LevelEndFromEitherPhaseBringsTheAirportAndTheTally) {
    BattleAutomation::setInvincible(true);  // the phases, not the fight
    for (int bossPhase : {0, 1}) {
        SCOPED_TRACE(bossPhase ? "from the boss fight" : "from spawning");
        openBattle(1);
        step(70);  // the plane has entered
        // Adds 121 s to the clock, which carries it past the 120 s the boss waits for.
        if (bossPhase) step(242, 0.5f);
        EXPECT_EQ(layer()->phase(), bossPhase ? BattlePhase::BossFight : BattlePhase::Spawning);
        g()->levelWon = true;
        step();
        auto l = layer();
        EXPECT_EQ(l->phase(), BattlePhase::AirportApproach);
        ASSERT_TRUE(l->airport());
        EXPECT_TRUE(l->airport()->isVisible());  // level 1 lands
        EXPECT_EQ(plane()->zOrder(), ZOrder::LandingPlayer);
        EXPECT_EQ(plane()->state(), CPlayerSprite::kAutoFly);

        // The airport moves with the map until 75 points below its top-edge position.
        const float stop = 800.f - l->airport()->contentSize().height / 2 - 75.f;
        ASSERT_TRUE(stepUntil([&] { return l->phase() == BattlePhase::LandingStart; }, 3000));
        // At 110 points per second the map moves about 1.83 points a frame, so the airport passes
        // the mark rather than landing on it.
        EXPECT_LT(l->airport()->position().y, stop);
        step();
        EXPECT_EQ(l->phase(), BattlePhase::Landing);
        // 2 s after the touch-down the result screen opens.
        step(120);
        EXPECT_EQ(l->phase(), BattlePhase::Landing);
        // 120 frames make 2.0 s, which is not yet past the delay; the next frame is.
        step(1);
        EXPECT_EQ(l->phase(), BattlePhase::Tally);
        // The second turn of the loop opens a battle of its own, so the first must be gone.
        engine::Director::shared().reset();
    }
}

TEST_F(BattleTest, TheAirportIsHiddenButStillMovesInLevelsWithoutARunway) {
    openBattle(2);
    g()->levelWon = true;
    step();
    auto airport = layer()->airport();
    ASSERT_TRUE(airport);
    EXPECT_FALSE(airport->isVisible());
    const float y = airport->position().y;
    step(10);
    // The landing begins when the airport has come down far enough. A hidden airport that stood
    // still would hold the battle in the approach.
    EXPECT_LT(airport->position().y, y);
    ASSERT_TRUE(stepUntil([&] { return layer()->phase() == BattlePhase::Landing; }, 3000));
}

TEST_F(BattleTest, TallyConvertsEveryTenthOfASecondAndStores) {
    openBattle(1);
    g()->airAppeared[0] = 12;
    g()->airDestroyed[0] = 12;  // 100 %: three new stars, kill bonus 120
    g()->levelWon = true;
    g()->score = 5;
    // Points are compared as gains over this value, so the test does not depend on what the player
    // already owned.
    const int points = g()->playerPoint;
    auto l = layer();
    ASSERT_TRUE(stepUntil([&] { return l->phase() == BattlePhase::Tally; }, 4000));
    EXPECT_EQ(g()->killBonus, 120);
    EXPECT_EQ(g()->newStars, 3);
    // Nothing for 1.1 s, then one step about every 0.1 s: +100 and a point,
    // +20 and a point, a point, then nothing left: done and stored.
    std::vector<int> stepFrames, scores, pointsSeen;
    int lastPoints = g()->playerPoint, lastScore = g()->score;
    for (int frame = 1; frame <= 200 && l->phase() == BattlePhase::Tally; ++frame) {
        step();
        // The last step changes neither score nor points, so the phase has to be tested too, or
        // the fourth entry would be missing.
        if (g()->score != lastScore || g()->playerPoint != lastPoints || l->phase() == BattlePhase::TallyDone) {
            stepFrames.push_back(frame);
            scores.push_back(lastScore = g()->score);
            pointsSeen.push_back((lastPoints = g()->playerPoint) - points);
        }
    }
    ASSERT_EQ(stepFrames.size(), 4u);
    EXPECT_EQ(stepFrames[0], 67);  // the first frame past 1.1 s
    for (size_t i = 1; i < stepFrames.size(); ++i) {
        const int gap = stepFrames[i] - stepFrames[i - 1];
        EXPECT_TRUE(gap == 6 || gap == 7) << gap;  // 0.1 s in frames of 1/60 s
    }
    // From 5 the bonus of 120 goes over as 100 and then 20, giving 105 and 125; the third point
    // and the final step leave the score alone.
    EXPECT_EQ(scores, (std::vector<int>{105, 125, 125, 125}));
    EXPECT_EQ(pointsSeen, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(l->phase(), BattlePhase::TallyDone);
    EXPECT_EQ(engine::Store::shared().getInteger("Level01Score"), 125);
    EXPECT_EQ(engine::Store::shared().getInteger("Level01Point"), 3);
}

TEST_F(BattleTest, ALostPlaneIsReplacedUntilTheLastLifeThenTheGameFreezesOnTheResult) {
    openBattle(1);
    // One life in reserve allows exactly one replacement, so the second loss ends the game.
    g()->lives = 1;
    g()->rockets = 7;
    step(70);
    auto first = plane();
    destroyPlane(first);
    // Holding the first plane keeps its address from being reused, so a different pointer surely
    // means a different plane.
    ASSERT_TRUE(stepUntil([&] { return plane() != first; }, 600));
    EXPECT_EQ(g()->lives, 0);
    EXPECT_EQ(g()->rockets, 0);
    EXPECT_FALSE(first->hasParent());
    ASSERT_EQ(childrenWithTag(Tag::Player).size(), 1u);
    first.reset();

    step(70);
    destroyPlane(plane());
    // With no life left the loss leads to the tally without an airport or a landing.
    ASSERT_TRUE(stepUntil([&] { return layer()->phase() == BattlePhase::Tally; }, 600));
    EXPECT_TRUE(engine::Director::shared().isPaused());
    step(200);  // frozen: no tally step
    EXPECT_EQ(layer()->phase(), BattlePhase::Tally);
    // The timer still stands at zero after 200 steps because the paused director does not advance
    // the layer.
    EXPECT_FLOAT_EQ(layer()->phaseTimer(), 0.f);
}

TEST_F(BattleTest, AnEndlessBossDeathReloadsTheScriptsAndSpawnsAgain) {
    BattleAutomation::setInvincible(true);  // the phases, not the fight
    openBattle(kEndlessLevel);
    step(242, 0.5f);
    ASSERT_EQ(layer()->phase(), BattlePhase::BossFight);
    EXPECT_GE(g()->endlessBoss, 2);
    EXPECT_LE(g()->endlessBoss, 7);
    g()->endlessReload = true;
    step();
    EXPECT_EQ(layer()->phase(), BattlePhase::Spawning);
    EXPECT_FALSE(g()->endlessReload);
    // The script clock starts again from zero; the margin allows for the frame that did the
    // reload.
    EXPECT_LT(layer()->scriptClock(), 0.1f);
    EXPECT_EQ(layer()->airEntriesLeft(), int(g()->getLevelPlaneData(8).size()));
}

TEST_F(BattleTest, EndlessBossNumbersAreDrawnFromTwoToSeven) {
    BattleAutomation::setInvincible(true);  // the phases, not the fight
    openBattle(kEndlessLevel);
    std::set<int> seen;
    for (int wave = 0; wave < 40; ++wave) {
        // Each reload restarts the clock, so every wave needs its own 121 s to reach the boss.
        step(242, 0.5f);
        seen.insert(g()->endlessBoss);
        // As the boss's death would: it leaves (with any drones) and the next wave comes.
        for (int tag : {Tag::Boss, Tag::Drone})
            for (const engine::NodePtr& n : childrenWithTag(tag)) n->removeFromParent(true);
        g()->endlessReload = true;
        step();
    }
    // The set is sorted, so its ends are the smallest and largest number drawn. If all six are
    // equally likely, 40 draws miss a given one with a chance of about 0.0007.
    EXPECT_EQ(*seen.begin(), 2);
    EXPECT_EQ(*seen.rbegin(), 7);
}

TEST_F(BattleTest, APlaneExplodingWhenTheLevelIsWonIsNotSentHome) {
    openBattle(1);
    step(70);
    auto p = plane();
    p->underAttack(1000000);
    ASSERT_TRUE(p->isDead());
    // Set after the plane has died, since a living plane would be switched to automatic flight and
    // raised to the landing order in the next step.
    g()->levelWon = true;
    step();
    EXPECT_EQ(layer()->phase(), BattlePhase::AirportApproach);
    EXPECT_TRUE(p->isDead());
    EXPECT_EQ(p->zOrder(), ZOrder::Player);
}
