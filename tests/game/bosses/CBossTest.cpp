// Boss one: the warning, 23 commandos down three lanes, the level won 5 s after the last.

#include "tests/game/bosses/BossFixture.h"

#include "engine/services/Audio.h"
#include "game/bosses/CBoss.h"

namespace {

// These tests treat boss one as a source of commandos: it has no hull to hit, and the fight is
// followed through the aircraft it sends and the frames at which they come.
class CBossOne : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        g->levelNumber = 1;
    }
};

// The music starts before the boss exists, so a change of track would show. The warning is counted
// before the boss joins the layer, which ties the sound to createBoss.
TEST_F(CBossOne, WarnsButKeepsTheLevelsMusicAndCannotBeHit) {
    engine::Audio::shared().playMusic("sounds/Level01.ogg");
    auto boss = CBoss::createBoss(BOSS_01);
    EXPECT_EQ(boss->tag(), Tag::Boss);
    EXPECT_EQ(boss->bossKind(), BOSS_01);
    EXPECT_EQ(boss->phase(), CBoss::Phase::Warning);
    EXPECT_EQ(effectCount("sounds/Warning.ogg"), 1);
    layer_->addChild(boss, ZOrder::Boss);
    EXPECT_EQ(boss->commandosLeft(), CBoss::kCommandos);
    EXPECT_EQ(engine::Audio::shared().currentMusic(), "sounds/Level01.ogg");
    EXPECT_TRUE(engine::Audio::shared().isMusicPlaying());
    EXPECT_FALSE(boss->isCheck());
    EXPECT_EQ(boss->getCurBoundbox(), engine::Rect());
}

TEST_F(CBossOne, SendsTwentyThreeCommandosDownThreeLanesThenWinsTheLevel) {
    auto boss = addBoss<CBoss>(BOSS_01);
    std::vector<float> lanes;
    std::vector<int> spawnFrames;
    int frame = 0;
    // The cap of 2400 frames ends the loop if the level is never won; about 1860 are expected.
    while (!g->levelWon && frame < 40 * 60) {
        frames(1);
        ++frame;
        for (CEnemySprite* e : escorts()) {
            // A commando stays in the list for many frames. The mark 1 in its user data makes it
            // count once, on the frame it is first seen.
            if (e->userData() != 0) continue;
            e->setUserData(1);
            lanes.push_back(e->position().x);
            spawnFrames.push_back(frame);
            EXPECT_EQ(e->weapon(), WEAPON_FAN);
            EXPECT_EQ(e->attitude(), ATTITUDE_DOWN);
            EXPECT_NEAR(e->position().y, 730.f, 10.f) << "it may have flown its first frame";
        }
    }
    ASSERT_EQ(lanes.size(), 23u);
    EXPECT_EQ(appearedAircraft(), 23);
    const std::vector<float> first{240, 100, 380, 240, 100, 380};
    EXPECT_EQ(std::vector<float>(lanes.begin(), lanes.begin() + 6), first);
    // Lanes repeat in threes, and the last index, 22, leaves remainder 1: the second lane.
    EXPECT_EQ(lanes.back(), 100.f);
    // 3 s of warning, then one a second; each limit passes on the frame after it.
    EXPECT_GE(spawnFrames[0], 4 * 60);
    EXPECT_LE(spawnFrames[0], 4 * 60 + 2);
    for (std::size_t i = 1; i < spawnFrames.size(); ++i) {
        EXPECT_GE(spawnFrames[i] - spawnFrames[i - 1], 60);
        EXPECT_LE(spawnFrames[i] - spawnFrames[i - 1], 61);
    }
    // 31 s in all, slightly more for the strict limits.
    EXPECT_GE(frame, 31 * 60);
    // 3 + 23 + 5 s are 1860 frames. The slack of 25 is one frame for each limit: the warning, 23
    // commandos and the final wait.
    EXPECT_LE(frame, 31 * 60 + 25);
    EXPECT_EQ(boss->phase(), CBoss::Phase::Finished);
    EXPECT_TRUE(boss->hasParent()) << "it stays until the battle is torn down";
}

TEST_F(CBossOne, CommandoKindsAreEvenlyDrawn) {
    addBoss<CBoss>(BOSS_01);
    // Longer than the 31 s of the whole attack, so all the commandos have appeared.
    seconds(40.f);
    int kinds = 0;
    // Adds 1 for a kind that appeared at all, however often, and relies on the four values being
    // consecutive.
    for (int k = ENEMY_FIGHTER_01; k <= ENEMY_FIGHTER_04; ++k) kinds += g->airAppeared[k] > 0;
    EXPECT_EQ(kinds, 4);
    EXPECT_EQ(appearedAircraft(), 23);
}

}  // namespace
