// Bosses five, six and seven on the conventions every fighting boss keeps:
// arrival, an entry that cannot be hit, the flash, a transition that runs
// once, escorts in every stage, death and removal, the endless wave, the dump.

#include "tests/game/bosses/BossFixture.h"

#include "engine/services/Audio.h"
#include "game/bosses/CBossFive.h"
#include "game/bosses/CBossSeven.h"
#include "game/bosses/CBossSix.h"

namespace {

// Holds the three later bosses to one shared set of rules by running each test body once per boss
// type. The fixture adds a single per-boss detail, flashColour, which says where the hit flash can
// be read; the rest goes through the interface the bosses have in common. Tests either add a boss
// to watch its entry or take one already fighting, then strike and step frame by frame until the
// stage or life state they need. As the fixture is a template, inherited members are reached
// through this->.
template <class B>
class LaterBoss : public BossTest {
protected:
    // There is no general definition, so a boss added to the type list also needs its own
    // specialisation or the test program will not link.
    static engine::Color3B flashColour(const B& boss);
};

template <>
engine::Color3B LaterBoss<CBossFive>::flashColour(const CBossFive& boss) { return boss.target()->color(); }
template <>
engine::Color3B LaterBoss<CBossSix>::flashColour(const CBossSix& boss) { return boss.body(1)->color(); }
template <>
engine::Color3B LaterBoss<CBossSeven>::flashColour(const CBossSeven& boss) { return boss.mainGun()->color(); }

using Bosses = ::testing::Types<CBossFive, CBossSix, CBossSeven>;
TYPED_TEST_SUITE(LaterBoss, Bosses);

TYPED_TEST(LaterBoss, ArrivesWithTheWarningAndItsOwnMusic) {
    // Other music has to be playing first, or its being stopped by createBoss would prove nothing.
    // The boss's own music starts only when it joins the layer.
    engine::Audio::shared().playMusic("sounds/Level01.ogg");
    auto boss = TypeParam::createBoss();
    EXPECT_EQ(boss->tag(), Tag::Boss);
    EXPECT_EQ(boss->lifeState(), BossLife::Created);
    EXPECT_FALSE(engine::Audio::shared().isMusicPlaying());
    EXPECT_EQ(this->effectCount("sounds/Warning.ogg"), 1);
    this->layer_->addChild(boss, ZOrder::Boss);
    EXPECT_EQ(boss->stage(), BossStage::Entering);
    EXPECT_EQ(engine::Audio::shared().currentMusic(), "sounds/Boss01.ogg");
}

TYPED_TEST(LaterBoss, CannotBeHitDuringItsEntry) {
    auto boss = this->template addBoss<TypeParam>();
    const int hp = boss->hitPoints();
    this->seconds(5.f);
    EXPECT_FALSE(boss->isCheck());
    // Boss six is exempt from the empty-box check alone; the refusal of damage below holds for all
    // three.
    if constexpr (!std::is_same_v<TypeParam, CBossSix>) {
        EXPECT_EQ(boss->getCurBoundbox(), engine::Rect());
    }
    boss->underAttack(500);
    EXPECT_EQ(boss->hitPoints(), hp);
    EXPECT_TRUE(boss->isColorNormal());
}

TYPED_TEST(LaterBoss, FlashesRedOnceAndRecoversAfterATenthOfASecond) {
    auto boss = this->template fightingBoss<TypeParam>();
    const int hp = boss->hitPoints();
    boss->underAttack(10);
    EXPECT_EQ(this->flashColour(*boss), engine::Color3B::red());
    this->frames(3);
    boss->underAttack(10);
    EXPECT_EQ(boss->hitPoints(), hp - 20);
    // Seven frames have passed since the first hit but only four since the second. A flash lasts
    // six frames, so white here shows that the second hit took its 10 points without restarting
    // the flash; a restart would keep it red until frame nine.
    this->frames(4);
    EXPECT_TRUE(boss->isColorNormal());
    EXPECT_EQ(this->flashColour(*boss), engine::Color3B::white());
}

TYPED_TEST(LaterBoss, AnOvershootingHitRunsTheTransitionOnce) {
    auto boss = this->template fightingBoss<TypeParam>();
    boss->underAttack(boss->hitPoints() + 5000);
    EXPECT_EQ(boss->stage(), BossStage::FirstTransition);
    EXPECT_FALSE(boss->isCheck());
    // Read after the transition has begun, so the huge hit that follows is measured against
    // whatever the transition left.
    const int next = boss->hitPoints();
    boss->underAttack(100000);
    EXPECT_EQ(boss->stage(), BossStage::FirstTransition);
    EXPECT_EQ(boss->hitPoints(), next);
}

TYPED_TEST(LaterBoss, CallsAnEscortEveryThreeSecondsFromTheEntryToTheLastBlast) {
    auto boss = this->template addBoss<TypeParam>();
    // Three seconds are 180 frames; the extra one lets the call due at that moment happen.
    this->frames(181);
    EXPECT_EQ(this->appearedAircraft(), 1);
    while (boss->stage() != BossStage::Destroyed) {
        this->strike(*boss);
        this->frames(1);
    }
    const int before = this->appearedAircraft();
    // Just over one interval, so an escort falls due whatever the phase of the timer. The Dying
    // check makes sure the boss had not yet been removed.
    this->seconds(3.1f);
    ASSERT_EQ(boss->lifeState(), BossLife::Dying);
    EXPECT_EQ(this->appearedAircraft(), before + 1);
}

TYPED_TEST(LaterBoss, DiesThroughEveryStageAndWinsTheLevel) {
    auto boss = this->template fightingBoss<TypeParam>();
    std::vector<int> stages{boss->stage()};
    while (boss->lifeState() != BossLife::Removed) {
        this->strike(*boss);
        this->frames(1);
        // Only changes are recorded, so a stage lasting many frames appears once and the list can
        // be compared whole.
        if (stages.back() != boss->stage()) stages.push_back(boss->stage());
    }
    EXPECT_FALSE(boss->hasParent());
    EXPECT_TRUE(this->g->levelWon);
    if constexpr (std::is_same_v<TypeParam, CBossFive>) {
        // Boss five has one more transition and fighting stage, 5 and 6, before its destruction at
        // 11.
        EXPECT_EQ(stages, (std::vector<int>{2, 3, 4, 5, 6, 11}));
    } else {
        EXPECT_EQ(stages, (std::vector<int>{2, 3, 4, 11}));
    }
    EXPECT_EQ(countTagged(*this->layer_, Tag::Drone), 0);
}

TYPED_TEST(LaterBoss, InTheEndlessLevelItsDeathStartsTheNextWave) {
    // Level and wave are set before the boss is made, so it lives wholly under the endless rules.
    // Its death must then ask for a reload and raise the wave from 1 to 2 instead of winning the
    // level.
    this->g->levelNumber = 8;
    this->g->endlessWave = 1;
    auto boss = this->template fightingBoss<TypeParam>();
    while (boss->lifeState() != BossLife::Removed) {
        this->strike(*boss);
        this->frames(1);
    }
    EXPECT_FALSE(this->g->levelWon);
    EXPECT_TRUE(this->g->endlessReload);
    EXPECT_EQ(this->g->endlessWave, 2);
}

TYPED_TEST(LaterBoss, ReportsItsStateInTheDump) {
    auto boss = this->template fightingBoss<TypeParam>();
    std::string json;
    skybolt::JsonWriter out(json);
    // dumpState writes its fields into an object the caller has opened, so the test supplies the
    // braces.
    out.beginObject();
    boss->dumpState(out);
    out.endObject();
    EXPECT_NE(json.find("\"kind\":" + std::to_string(int(boss->bossKind()))), std::string::npos) << json;
    EXPECT_NE(json.find("\"stage\":2"), std::string::npos) << json;
    EXPECT_NE(json.find("\"state\":6"), std::string::npos) << json;
    EXPECT_NE(json.find("\"hp\":" + std::to_string(boss->hitPoints())), std::string::npos) << json;
    EXPECT_NE(json.find("\"target\":\"" + boss->target()->frameName() + "\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"box\":["), std::string::npos) << json;
}

}  // namespace
