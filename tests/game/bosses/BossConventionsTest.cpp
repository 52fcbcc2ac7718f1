// What every fighting boss shares: arrival, the entry that cannot be hit, the
// flash, a transition that runs once, escorts in every stage, death and
// removal, the endless wave, the dump.

#include "tests/game/bosses/BossFixture.h"

#include "engine/services/Audio.h"
#include "game/bosses/BossRules.h"
#include "game/bosses/CBossFive.h"
#include "game/bosses/CBossFour.h"
#include "game/bosses/CBossSeven.h"
#include "game/bosses/CBossSix.h"
#include "game/bosses/CBossThree.h"
#include "game/bosses/CBossTwo.h"

namespace {

// The base class is a plain type, but the fixture depends on B, so the typed tests reach inherited
// members through this-> or TestFixture:: and the boss class through TypeParam.
template <class B>
class FightingBossTest : public BossTest {
protected:
    // A moment well inside every boss's entry (the shortest lasts 8 s).
    static constexpr float kInEntry = 4.f;
};

using Bosses = ::testing::Types<CBossTwo, CBossThree, CBossFour, CBossFive, CBossSix, CBossSeven>;
// Each test below runs once for each listed class. A boss added to the list must keep all these
// rules, whether it has two fighting stages or three.
TYPED_TEST_SUITE(FightingBossTest, Bosses);

// Arrival has two steps: creating the boss silences the level and sounds the warning, and adding
// it to the layer starts the entry and the boss music.
TYPED_TEST(FightingBossTest, ArrivesWithTheWarningAndItsOwnMusic) {
    engine::Audio::shared().playMusic("sounds/Level01.ogg");
    auto boss = TypeParam::createBoss();
    EXPECT_EQ(boss->tag(), Tag::Boss);
    EXPECT_EQ(boss->lifeState(), BossLife::Created);
    EXPECT_FALSE(engine::Audio::shared().isMusicPlaying()) << "the level's music stops";
    EXPECT_EQ(this->effectCount("sounds/Warning.ogg"), 1);

    this->layer_->addChild(boss, ZOrder::Boss);
    EXPECT_EQ(boss->stage(), BossStage::Entering);
    EXPECT_EQ(engine::Audio::shared().currentMusic(), "sounds/Boss01.ogg");
    EXPECT_TRUE(engine::Audio::shared().isMusicPlaying());
}

TYPED_TEST(FightingBossTest, CannotBeHitDuringItsEntry) {
    auto boss = this->template addBoss<TypeParam>();
    const int hp = boss->hitPoints();
    this->seconds(TestFixture::kInEntry);
    ASSERT_EQ(boss->stage(), BossStage::Entering);
    EXPECT_FALSE(boss->isCheck());
    EXPECT_EQ(boss->target(), nullptr) << "no target part yet";
    // The hit must be ignored entirely, leaving both the hit points and the colour as they were.
    boss->underAttack(500);
    EXPECT_EQ(boss->hitPoints(), hp);
    EXPECT_TRUE(boss->isColorNormal());
}

TYPED_TEST(FightingBossTest, FlashesRedOnceAndRecoversAfterATenthOfASecond) {
    auto boss = this->template fightingBoss<TypeParam>();
    const int hp = boss->hitPoints();
    boss->underAttack(10);
    EXPECT_EQ(boss->flashColour(), engine::Color3B::red());
    EXPECT_FALSE(boss->isColorNormal());
    this->frames(3);
    // Comes 3 frames into the flash. Seven frames after the first hit are about 0.117 s, but only
    // 4 frames, about 0.067 s, after this one, so a flash restarted here would still be red below.
    boss->underAttack(10);  // during the flash: hit points, no new tint
    EXPECT_EQ(boss->hitPoints(), hp - 20);
    this->frames(4);  // 7 frames after the first hit: past 0.1 s
    EXPECT_TRUE(boss->isColorNormal()) << "the flash is timed from the first hit";
    EXPECT_EQ(boss->flashColour(), engine::Color3B::white());
}

TYPED_TEST(FightingBossTest, AnOvershootingHitRunsTheTransitionOnce) {
    auto boss = this->template fightingBoss<TypeParam>();
    // The surplus of 5000 must not carry the boss through more than one stage.
    boss->underAttack(boss->hitPoints() + 5000);
    EXPECT_EQ(boss->stage(), BossStage::FirstTransition);
    EXPECT_FALSE(boss->isCheck());
    const int next = boss->hitPoints();
    // A second blow during the transition would start another transition or lower the hit points
    // if the boss could be hit now.
    boss->underAttack(100000);
    EXPECT_EQ(boss->stage(), BossStage::FirstTransition);
    EXPECT_EQ(boss->hitPoints(), next);
}

TYPED_TEST(FightingBossTest, CallsAnEscortEveryThreeSecondsFromTheEntryToTheLastBlast) {
    auto boss = this->template addBoss<TypeParam>();
    this->frames(180);
    EXPECT_EQ(this->appearedAircraft(), 0) << "3.0 s is not yet past the interval";
    // The interval has to be exceeded: 180 frames make 3.0 s and bring nothing, the 181st brings
    // the escort.
    this->frames(1);
    ASSERT_EQ(this->appearedAircraft(), 1);
    CEnemySprite* escort = this->escorts().at(0);
    EXPECT_EQ(escort->weapon(), WEAPON_SINGLE);
    // The kind may vary from call to call, so the test accepts the whole range from the first to
    // the fourth fighter.
    EXPECT_GE(escort->kind(), ENEMY_FIGHTER_01);
    EXPECT_LE(escort->kind(), ENEMY_FIGHTER_04);
    EXPECT_EQ(escort->zOrder(), ZOrder::Enemy);
    this->frames(181);
    EXPECT_EQ(this->appearedAircraft(), 2);

    // Straight to its death: escorts keep coming while it explodes.
    while (boss->stage() != BossStage::Destroyed) {
        // Striking in every frame, also while hits have no effect, works for any number of stages.
        this->strike(*boss);
        this->frames(1);
    }
    const int before = this->appearedAircraft();
    // Slightly more than one interval, so an escort falls due wherever the timer stood. The boss
    // must still be dying afterwards, or the count would say nothing about the explosion.
    this->seconds(3.1f);
    ASSERT_EQ(boss->lifeState(), BossLife::Dying);
    EXPECT_EQ(this->appearedAircraft(), before + 1);
}

TYPED_TEST(FightingBossTest, DiesThroughEveryStageAndWinsTheLevel) {
    auto boss = this->template fightingBoss<TypeParam>();
    // Starts with the current stage and grows only when the stage changes, so a stage that lasts
    // many frames is listed once and a skipped or repeated one shows up.
    std::vector<BossStage> stages{boss->stage()};
    while (boss->lifeState() != BossLife::Removed) {
        this->strike(*boss);
        this->frames(1);
        if (stages.back() != boss->stage()) stages.push_back(boss->stage());
    }
    EXPECT_FALSE(boss->hasParent());
    EXPECT_TRUE(this->g->levelWon);
    std::vector<BossStage> every{BossStage::StageOne, BossStage::FirstTransition, BossStage::StageTwo};
    // Bosses with two fighting stages go from StageTwo straight to Destroyed; those with three
    // pass another transition and StageThree first.
    if (boss->stages() == 3) every.insert(every.end(), {BossStage::SecondTransition, BossStage::StageThree});
    every.push_back(BossStage::Destroyed);
    EXPECT_EQ(stages, every);
    // Drones must not outlive the boss they belong to.
    EXPECT_EQ(countTagged(*this->layer_, Tag::Drone), 0);
}

TYPED_TEST(FightingBossTest, InTheEndlessLevelItsDeathStartsTheNextWave) {
    // Level and wave are set before the boss is created, so it is an endless boss from the start.
    this->g->levelNumber = 8;
    this->g->endlessWave = 1;
    auto boss = this->template fightingBoss<TypeParam>();
    while (boss->lifeState() != BossLife::Removed) {
        this->strike(*boss);
        this->frames(1);
    }
    EXPECT_FALSE(this->g->levelWon);
    // The flag asks the battle for the next wave, while levelWon has to stay false or the level
    // would end.
    EXPECT_TRUE(this->g->endlessReload);
    EXPECT_EQ(this->g->endlessWave, 2);
}

TYPED_TEST(FightingBossTest, ReportsItsStateInTheDump) {
    auto boss = this->template fightingBoss<TypeParam>();
    const std::string json = this->dumpOf(*boss);
    EXPECT_NE(json.find("\"kind\":" + std::to_string(int(boss->bossKind()))), std::string::npos) << json;
    // Stage and state are written as plain numbers, so a change of the numbers in the dump fails
    // here, whereas kind and hit points are read from the boss.
    EXPECT_NE(json.find("\"stage\":2"), std::string::npos) << json;
    EXPECT_NE(json.find("\"state\":6"), std::string::npos) << json;
    EXPECT_NE(json.find("\"hp\":" + std::to_string(boss->hitPoints())), std::string::npos) << json;
    EXPECT_NE(json.find("\"box\":["), std::string::npos) << json;
    const auto target = boss->target();  // boss two's whole body is its target: none named
    const std::string named = target ? "\"" + target->frameName() + "\"" : "null";
    EXPECT_NE(json.find("\"target\":" + named), std::string::npos) << json;
}

}  // namespace

TYPED_TEST(FightingBossTest, GoesWithABlastAFlashAndFragmentsThatAreOnlyDrawing) {
    auto boss = this->template fightingBoss<TypeParam>();
    while (boss->stage() != BossStage::Destroyed) {
        this->strike(*boss);
        this->frames(1);
    }
    // No effect exists when the last stage falls, so those counted below were made between this
    // moment and the boss's disappearance.
    EXPECT_EQ(countTagged(*this->layer_, Tag::Effect), 0);
    while (boss->hasParent() && boss->isVisible()) this->frames(1);
    int flashes = 0, pieces = 0;
    // All effects share one tag, so the flash and the pieces are told apart by their drawing
    // order.
    this->layer_->forEachChildWithTag(Tag::Effect, [&](engine::Node& n) {
        if (n.zOrder() == ZOrder::ScreenFlash) ++flashes;
        else if (n.zOrder() == ZOrder::Spark) ++pieces;
    });
    EXPECT_EQ(flashes, 1);
    EXPECT_GT(pieces, 10);  // blasts and fragments
    EXPECT_NE(this->layer_->grid(), nullptr) << "the screen shakes";
    // Effects and the shaking grid must clear themselves away within 2 s, although the boss is no
    // longer there to do it.
    this->seconds(2.f);
    EXPECT_EQ(countTagged(*this->layer_, Tag::Effect), 0);
    EXPECT_EQ(this->layer_->grid(), nullptr);
}
