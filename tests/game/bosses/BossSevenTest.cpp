// Boss seven: the fortress rising with its five drones, the fans of the main
// gun, the immune hull of stage two with its rockets, the drones deciding its
// death, the chain without a shrink, and the drones removed at its end.

#include "tests/game/bosses/BossFixture.h"

#include "game/bosses/CBossSeven.h"

namespace {

using engine::Vec2;

// Follows the fortress and its drones through entry, two stages and death. The main gun's hit
// points end stage one, while stage two ends only when no drone is left alive, so a test chooses
// its path by what it hits. strike() and reach() hit the drones as well as the boss; a test that
// needs them standing calls underAttack() on the boss and waits with until().
class BossSevenTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        // Must follow the base setup, which makes the global data anew and sets level 2.
        g->levelNumber = 7;
    }
    // Destroys up to n drones. Those that cannot be hit now are passed over without being counted,
    // so a second call goes on to the survivors although the wrecks are still in the layer.
    void killDrones(int n = CBossSeven::kDrones) {
        for (CDrone* d : drones())
            if (n > 0 && d->isCheck()) {
                d->underAttack(d->hitPoints());
                --n;
            }
    }
};

TEST_F(BossSevenTest, RisesWithFiveDronesInFormationAndFightsAfterEightAndAHalfSeconds) {
    // The counts add up over time, so the test compares with the number before the boss was made.
    const int warnings = effectCount("sounds/Warning.ogg");
    auto boss = addBoss<CBossSeven>();
    EXPECT_EQ(effectCount("sounds/Warning.ogg"), warnings + 1 + 5) << "the boss and each drone warn";
    // The fortress is 352 high, so a centre at -176 puts its top edge exactly on the bottom of the
    // screen.
    expectNear(boss->position(), {240.f, -176.f});
    ASSERT_EQ(drones().size(), 5u);
    for (int n = 1; n <= 5; ++n) {
        auto d = boss->drone(n);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->zOrder(), ZOrder::Boss);
        EXPECT_EQ(d->tag(), Tag::Drone);
        expectNear(d->position(), boss->position() + CBossSeven::droneOffset(n));
    }
    // Offsets are fractions of the 440 x 352 body, measured from its centre: drone one sits at
    // (-154, 52.8).
    expectNear(CBossSeven::droneOffset(1), {-0.35f * 440.f, 0.15f * 352.f});
    expectNear(CBossSeven::droneOffset(5), {0.f, 0.165f * 352.f});
    const int frames = until([&] { return boss->stage() == BossStage::StageOne; });
    // 8.5 s x 60 = 510 frames, give or take two.
    EXPECT_NEAR(frames, 510, 2);
    const Vec2 fortress{240.f, 0.8f * 800.f - 70.f};
    expectNear(boss->position(), fortress);
    for (int n = 1; n <= 5; ++n) expectNear(boss->drone(n)->position(), fortress + CBossSeven::droneOffset(n));
    EXPECT_EQ(boss->target(), boss->mainGun());
    EXPECT_EQ(boss->hitPoints(), 10000);
    // Ten more seconds show that it holds its place while fighting.
    seconds(10.f);
    expectNear(boss->position(), fortress);
}

TEST_F(BossSevenTest, TheMainGunFansEightEveryTwoSeconds) {
    auto boss = fightingBoss<CBossSeven>();
    clearShots();
    // Marks whatever is in the layer as seen, so the loop below gets only shots fired from here
    // on.
    log_.fresh(*layer_);
    std::vector<std::pair<int, Shot>> fans;
    // Four seconds and five spare frames hold the fans near frames 120 and 240, hence 16 shots.
    for (int f = 1; f <= 4 * 60 + 5; ++f) {
        frames(1);
        // The z order and the damage of 20 pick the main gun's shots out of all the enemy bullets
        // in the layer.
        for (CBullet* b : log_.fresh(*layer_))
            if (b->zOrder() == ZOrder::EnemyBullet && b->damage() == 20) fans.push_back({f, Shot::of(*b)});
    }
    ASSERT_EQ(fans.size(), 16u);
    EXPECT_NEAR(fans[0].first, 120, 2) << "the first fan 2 s into stage one";
    for (int i = 0; i < 8; ++i) {
        // The sideways part goes from -0.8 to 0.8 in seven equal steps of 1.6 / 7, before
        // normalizing.
        expectNear(fans[i].second.direction, Vec2{float(i) * 0.22857143f - 0.8f, -1.f}.normalized());
        // The muzzle is at the middle of the lower edge; the tolerance allows for a shot that has
        // already moved when it is copied.
        expectNear(fans[i].second.position, boss->position() - Vec2{0.f, 176.f}, 3.f);
        EXPECT_EQ(fans[i].second.kind, BULLET_03);
        EXPECT_FLOAT_EQ(fans[i].second.speed, 150.f);
    }
}

TEST_F(BossSevenTest, TheHullOfStageTwoTakesNoDamageAndHasNoBox) {
    auto boss = addBoss<CBossSeven>();
    reach(*boss, BossStage::StageOne);
    // Ten points too many: the rest must stop at 0 and not go negative.
    boss->underAttack(boss->hitPoints() + 10);
    EXPECT_EQ(boss->stage(), BossStage::FirstTransition);
    EXPECT_EQ(boss->hitPoints(), 0);
    EXPECT_FALSE(boss->mainGun()->isVisible());
    // Waits without striking, because reach() would also destroy the drones, and without them
    // stage two is over on its first frame.
    until([&] { return boss->stage() == BossStage::StageTwo; }, 20.f);
    EXPECT_TRUE(boss->isCheck());
    EXPECT_EQ(boss->target(), nullptr);
    EXPECT_EQ(boss->getCurBoundbox(), engine::Rect());
    // Calls the boss directly, past the empty box, to show that the damage itself is ignored and
    // not just the collision.
    boss->underAttack(100000);
    EXPECT_EQ(boss->stage(), BossStage::StageTwo);
    EXPECT_EQ(boss->lifeState(), BossLife::Fighting);
    EXPECT_FALSE(boss->isColorNormal()) << "only the flash, on the hidden gun";
    EXPECT_EQ(boss->mainGun()->color(), engine::Color3B::red());
    frames(7);
    EXPECT_TRUE(boss->isColorNormal());
    // A bullet over the hull passes.
    auto b = bulletAt(boss->position());
    frames(1);
    EXPECT_TRUE(b->hasParent());
}

TEST_F(BossSevenTest, StageTwoLaunchesARocketEveryTwoSecondsUntilTheDronesAreDead) {
    auto boss = fightingBoss<CBossSeven>();
    boss->underAttack(boss->hitPoints());  // the main gun only: the drones stand
    until([&] { return boss->stage() == BossStage::StageTwo; }, 20.f);
    clearShots();
    log_.fresh(*layer_);
    std::vector<Shot> rockets;
    // Six seconds and five spare frames hold three launches, two seconds apart.
    for (int f = 0; f < 6 * 60 + 5; ++f) {
        frames(1);
        for (CBullet* b : log_.fresh(*layer_))
            if (b->kind() == BULLET_TRACKROCKET) rockets.push_back(Shot::of(*b));
    }
    ASSERT_EQ(rockets.size(), 3u);
    expectNear(rockets[0].direction, {-1.f, 0.f});
    EXPECT_EQ(rockets[0].damage, 30);
    EXPECT_EQ(rockets[0].z, ZOrder::Enemy);
    EXPECT_EQ(boss->stage(), BossStage::StageTwo);

    killDrones(4);
    frames(2);
    EXPECT_EQ(boss->stage(), BossStage::StageTwo) << "one drone still stands";
    killDrones(1);
    // One frame for the boss to find that its last drone is gone.
    frames(1);
    EXPECT_EQ(boss->stage(), BossStage::Destroyed);
    EXPECT_EQ(boss->lifeState(), BossLife::Dying);
    EXPECT_EQ(boss->target(), boss->base());
}

TEST_F(BossSevenTest, DronesDeadBeforeTheMainGunFallsMeanDeathOnTheFirstFrameOfStageTwo) {
    auto boss = addBoss<CBossSeven>();
    until([&] { return drones().at(0)->isCheck(); });
    killDrones();
    for (CDrone* d : drones()) EXPECT_TRUE(d->isDead());
    until([&] { return boss->stage() == BossStage::StageOne; });
    EXPECT_EQ(boss->stage(), BossStage::StageOne) << "the main gun still fights";
    // The gun falls only now, with the drones long dead, so the transition has to run in full
    // before their loss can count.
    boss->underAttack(boss->hitPoints());
    std::vector<BossStage> stages;
    int stageTwoFrames = 0;
    // The condition is checked once before each step, so it lists each change of stage once and
    // counts the frames spent in stage two.
    until([&] {
        if (stages.empty() || stages.back() != boss->stage()) stages.push_back(boss->stage());
        stageTwoFrames += boss->stage() == BossStage::StageTwo;
        return boss->stage() == BossStage::Destroyed;
    }, 20.f);
    EXPECT_EQ(stages, (std::vector<BossStage>{BossStage::FirstTransition, BossStage::StageTwo, BossStage::Destroyed}));
    EXPECT_EQ(stageTwoFrames, 1) << "destroyed on the first frame of stage two";
}

TEST_F(BossSevenTest, DiesWithoutShrinkingAndTakesItsWrecksAlong) {
    auto boss = addBoss<CBossSeven>();
    reach(*boss, BossStage::Destroyed);
    EXPECT_EQ(countTagged(*layer_, Tag::Drone), 5) << "the wrecks stay during the chain";
    // The end of the chain hides the boss and removes the wrecks, but the node stays in the layer
    // for a while; the level is won only once it has gone.
    until([&] { return !boss->isVisible(); }, 20.f);
    EXPECT_FLOAT_EQ(boss->scale(), 1.f);
    EXPECT_EQ(countTagged(*layer_, Tag::Drone), 0);
    EXPECT_TRUE(boss->hasParent());
    EXPECT_FALSE(g->levelWon);
    until([&] { return !boss->hasParent(); }, 3.f);
    EXPECT_EQ(boss->lifeState(), BossLife::Removed);
    EXPECT_TRUE(g->levelWon);
}

TEST_F(BossSevenTest, EndlessMainGunGrowsFromItsBase) {
    g->levelNumber = kEndlessLevel;
    g->endlessWave = 5;  // x 3.0
    auto boss = addBoss<CBossSeven>();
    // Wave 5 triples a base of 4000, for the gun and for a drone alike; the gun's campaign value
    // is 10000.
    EXPECT_EQ(boss->hitPoints(), 12000);
    EXPECT_EQ(drones().at(0)->hitPoints(), 12000);
}

}  // namespace
