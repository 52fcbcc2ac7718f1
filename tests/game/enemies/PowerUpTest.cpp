// The plane's power-ups: each kind's weapon, duration and renewal, rockets
// and their targets, the hold slot, the end of two power-ups in one frame,
// the iron curtain's colours and the wingmen with their flag.

#include <cmath>

#include <algorithm>

#include "game/enemies/CEnemySprite.h"
#include "game/player/CItemSprite.h"
#include "tests/game/enemies/EnemyFixture.h"

// Gives each test an active plane, since one that is still entering neither fires nor runs
// power-ups. The base SetUp has to run first, because it creates the layer that addPlayer() puts
// the plane on.
class PowerUpTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        plane = addPlayer({240.f, 300.f}, true);
    }
    void TearDown() override {
        // Must come before the base TearDown, which counts live nodes: a plane still held here
        // would show up as a leak.
        plane.reset();
        EnemyTest::TearDown();
    }
    // The plane's own shots of `kind` per frame over `n` frames.
    std::vector<int> shotsOf(BULLET_KINDS kind, int n, std::vector<CBullet*>* seen = nullptr) {
        // tagged() returns a list of its own, so taking bullets off the layer does not disturb the
        // loop. Bullets left over from earlier frames would otherwise be reported as shots of
        // frame 1.
        for (const auto& b : tagged(Tag::PlayerBullet)) b->removeFromParent();  // shots from before
        std::vector<int> at;
        // Frames count from 1, and a volley of two adds the same frame number twice.
        framesCollecting(n, Tag::PlayerBullet, [&](CBullet& b, int frame) {
            if (b.kind() != kind) return;
            at.push_back(frame);
            if (seen) seen->push_back(&b);
        });
        return at;
    }
    std::shared_ptr<CPlayerSprite> plane;
};

TEST_F(PowerUpTest, EachTimedWeaponFiresOnItsFirstFrameAtItsRhythmForItsDuration) {
    struct Case {
        ITEM_KINDS item;
        BULLET_KINDS bullet;
        int perShot;
        float every, duration, speed;
        int damage;  // plane 1's bonus included
    };
    const int b = plane->data().bonus;
    // The cast cuts the fraction off: with a bonus of 3 the super gun's damage would be 10 + 1.5,
    // cut to 11.
    for (const Case c : {Case{ITEM_FIREBALL, BULLET_FIREBALL, 1, 0.4f, 10.f, 600.f, int(20 + 20 * 0.05f * float(b))},
                         Case{ITEM_SUPERGUN, BULLET_SUPERGUN, 1, 0.05f, 10.f, 1000.f, int(10 + 10 * 0.05f * float(b))},
                         Case{ITEM_SIDEBULLET, BULLET_01, 2, 0.2f, 10.f, 700.f, int(100 + 100 * 0.05f * float(b))},
                         Case{ITEM_WINGMAN, BULLET_01, 2, 0.2f, 13.f, 700.f, int(30 + 30 * 0.05f * float(b))}}) {
        plane->addItem(c.item);
        std::vector<int> at;
        // Half a second more than the duration, 630 frames for 10 s and 810 for 13 s, so that
        // shots after the end would be seen too.
        framesCollecting(int(c.duration * 60.f) + 30, Tag::PlayerBullet, [&](CBullet& bullet, int frame) {
            // Kind alone is not enough, since two of the cases fire BULLET_01. A shot with the
            // wrong damage is dropped, not reported, so it shows up as an empty list below.
            if (bullet.damage() != c.damage || bullet.kind() != c.bullet) return;  // the main gun's shots
            EXPECT_FLOAT_EQ(bullet.speed(), c.speed) << c.item;
            at.push_back(frame);
        });
        ASSERT_FALSE(at.empty()) << c.item;
        EXPECT_EQ(at.front(), 1) << c.item << " fires on its first frame";
        // The last shot can leave almost a whole interval before the end, so the interval is part
        // of the tolerance: 0.45 s for the fireball.
        EXPECT_NEAR(float(at.back()) / 60.f, c.duration, 0.05f + c.every) << c.item;
        // Steps from volley to volley. With two per shot, i = 2 compares entries 1 and 0, then
        // measures the gap from entry 1 to entry 2.
        for (std::size_t i = c.perShot; i < at.size(); i += c.perShot) {
            EXPECT_EQ(at[i - 1], at[i - std::size_t(c.perShot)]) << c.item << ": a volley leaves in one frame";
            const float gap = float(at[i] - at[i - 1]) / 60.f;
            // Shots leave only on whole frames, so a gap may be one frame longer than the
            // interval: 0.4 s is 24 frames, and 24 or 25 pass.
            EXPECT_GE(gap, c.every - 1e-3f) << c.item;
            EXPECT_LE(gap, c.every + 1.f / 60.f + 1e-3f) << c.item;
        }
        EXPECT_FALSE(plane->isExistItem(c.item)) << c.item;
        frames(200);  // wingmen peel off
    }
}

TEST_F(PowerUpTest, RenewalRestartsTheTimerButNotTheRhythm) {
    plane->addItem(ITEM_FIREBALL);
    frames(30);  // 0.5 s: shots at frame 1 and 26
    plane->addItem(ITEM_FIREBALL);
    EXPECT_FLOAT_EQ(plane->itemTimer(ITEM_FIREBALL), 0.f);
    // With shots at frames 1 and 26 the next is due near frame 51, which is 21 in this count. A
    // restarted rhythm would give 1.
    std::vector<int> at = shotsOf(BULLET_FIREBALL, 60 * 11);
    ASSERT_FALSE(at.empty());
    EXPECT_GT(at.front(), 1) << "the rhythm goes on where it was";
    EXPECT_LE(at.front(), 25);
    // Without the renewal the fireball would end 9.5 s into this count, just outside the
    // tolerance, which reaches down to 9.55 s.
    EXPECT_NEAR(float(at.back()) / 60.f, 10.f, 0.45f) << "ten seconds from the renewal";
    EXPECT_EQ(std::ranges::count(plane->items(), ITEM_FIREBALL), 0);
}

TEST_F(PowerUpTest, RocketsWaitForAnEnemyAndUseTheStock) {
    plane->addItem(ITEM_TRACKROCKET);
    EXPECT_EQ(g->rockets, 10);
    // Two seconds without a target use up neither the stock nor the power-up, or the ten launches
    // below could not follow.
    EXPECT_TRUE(shotsOf(BULLET_TRACKROCKET, 120).empty()) << "no enemy on the layer";
    FLY_DATA d;
    d.attitude = ATTITUDE_HOLD;
    d.point = {240.f, 700.f};
    auto e = CEnemySprite::createEnemy(ENEMY_GUNSHIP, d, WEAPON_NONE);
    layer->addChild(e, ZOrder::Enemy);
    std::vector<int> at = shotsOf(BULLET_TRACKROCKET, 60 * 12);
    ASSERT_EQ(at.size(), 10u);
    EXPECT_EQ(at.front(), 1) << "the first leaves in the frame an enemy comes on";
    EXPECT_EQ(g->rockets, 0);
    // The empty stock ends this power-up, not a timer.
    EXPECT_FALSE(plane->isExistItem(ITEM_TRACKROCKET));

    // The stock stops at 99: one more pack of ten on 95 would make 105. Both pick-ups share a
    // single entry in the list.
    g->rockets = 95;
    plane->addItem(ITEM_TRACKROCKET);
    plane->addItem(ITEM_TRACKROCKET);
    EXPECT_EQ(g->rockets, 99);
    EXPECT_EQ(std::ranges::count(plane->items(), ITEM_TRACKROCKET), 1);
}

TEST_F(PowerUpTest, WithRunOffHoldableKindsWaitInTheSlot) {
    g->runOption = false;
    plane->usingHoldItem();
    EXPECT_TRUE(plane->items().empty()) << "an empty slot does nothing";
    // addItemKind() respects the run option, while addItem(), used by the other tests, starts the
    // power-up whatever the option says.
    plane->addItemKind(ITEM_SHIELDTAKEN);
    plane->addItemKind(ITEM_SUPERGUN);
    EXPECT_EQ(g->holdItem, ITEM_SUPERGUN) << "the second replaces the first";
    EXPECT_TRUE(plane->items().empty());
    plane->addItemKind(ITEM_SIDEBULLET);
    plane->addItemKind(ITEM_HP);
    // The exact list also shows that ITEM_HP leaves no entry behind, and the super gun is still
    // waiting in its slot.
    EXPECT_EQ(plane->items(), (std::vector<ITEM_KINDS>{ITEM_SIDEBULLET})) << "side bullets start at once";
    plane->usingHoldItem();
    EXPECT_EQ(g->holdItem, ITEM_NONE);
    EXPECT_TRUE(plane->isExistItem(ITEM_SUPERGUN));
}

TEST_F(PowerUpTest, TwoPowerUpsEndingInOneFrameStopTogetherAndLeaveOverTwoFrames) {
    plane->addItem(ITEM_SIDEBULLET);
    plane->addItem(ITEM_SUPERGUN);
    // Five frames short of the 600 that make ten seconds, so both still run. Single steps then
    // stop at the very frame in which the list changes.
    frames(595);
    ASSERT_EQ(plane->items(), (std::vector<ITEM_KINDS>{ITEM_SIDEBULLET, ITEM_SUPERGUN}));
    for (int i = 0; i < 10 && plane->items().size() == 2; ++i) frames(1);
    // One entry goes at once, while the other stays for a frame as ITEM_NONE.
    EXPECT_EQ(plane->items(), (std::vector<ITEM_KINDS>{ITEM_NONE})) << "both stopped, one entry left";
    // This call also runs the frame that removes the last entry, so the check for an empty list
    // has to follow it.
    EXPECT_TRUE(shotsOf(BULLET_SUPERGUN, 1).empty());
    EXPECT_TRUE(plane->items().empty());
}

TEST_F(PowerUpTest, TheIronCurtainEndsARedTintAndRestoresTheColourOfCreation) {
    const engine::Color3B created = plane->frameColor();
    // The hit turns the plane red before the curtain starts. A curtain that put back the colour it
    // found would leave it red at the end.
    plane->underAttack(1);
    ASSERT_EQ(plane->frameColor(), engine::Color3B::red());
    plane->addItem(ITEM_IRONCURTAIN);
    EXPECT_EQ(plane->frameColor(), (engine::Color3B{250, 150, 35}));
    frames(10);  // the flash would have ended here
    EXPECT_EQ(plane->frameColor(), (engine::Color3B{250, 150, 35}));
    const int hp = plane->hp();
    plane->underAttack(50);
    EXPECT_EQ(plane->hp(), hp) << "no damage under the curtain";
    // The curtain lasts 10 s plus a quarter of a second for each point of bonus, so 11 s with a
    // bonus of 4. The last 0.1 s is margin.
    seconds(10.f + 0.25f * float(plane->data().bonus) + 0.1f);
    EXPECT_FALSE(plane->isExistItem(ITEM_IRONCURTAIN));
    EXPECT_EQ(plane->frameColor(), created);
}

TEST_F(PowerUpTest, TheShieldShowsAndSpinsWhileItRuns) {
    plane->addItem(ITEM_SHIELDTAKEN);
    EXPECT_TRUE(plane->isShieldTaken());
    EXPECT_TRUE(plane->shield()->isVisible());
    const float r = plane->shield()->rotation();
    frames(5);
    EXPECT_NE(plane->shield()->rotation(), r);
    // The shield's time grows with the bonus just as the curtain's does.
    seconds(10.f + 0.25f * float(plane->data().bonus) + 0.1f);
    EXPECT_FALSE(plane->shield()->isVisible());
}

TEST_F(PowerUpTest, TheSuperGunPhaseCarriesOver) {
    plane->addItem(ITEM_SUPERGUN);
    frames(10);
    const float phase = plane->superGunPhase();
    EXPECT_GT(phase, 0.f);
    // Together with the ten frames above this outlasts the gun's 10 s, so the phase is read after
    // it has stopped.
    seconds(10.5f);
    const float ended = plane->superGunPhase();
    plane->addItem(ITEM_SUPERGUN);
    frames(1);
    // One frame moves the phase on by one step of 0.628. Had it been reset, it would now read
    // 0.628 alone.
    EXPECT_NEAR(plane->superGunPhase(), ended + 0.628f, 1e-3);
}

TEST_F(PowerUpTest, WingmenComeInPeelOffAndClearTheFlagAtTheEnd) {
    plane->addItem(ITEM_WINGMAN);
    // Weak pointers, so that the test itself does not keep the pair alive and can see when it is
    // freed.
    std::weak_ptr<engine::Sprite> left = plane->leftWingman(), right = plane->rightWingman();
    EXPECT_TRUE(g->wingman);
    ASSERT_TRUE(plane->leftWingman());
    EXPECT_EQ(plane->leftWingman()->parent(), plane) << "the plane holds strongly only its own children";
    EXPECT_EQ(plane->rightWingman()->parent(), plane);
    seconds(1.6f);
    // Positions are relative to the plane, since the wingmen are its children.
    EXPECT_EQ(plane->leftWingman()->position(), (engine::Vec2{-12.5f, -27.5f}));
    EXPECT_EQ(plane->rightWingman()->position(), (engine::Vec2{37.5f, -27.5f}));
    // Brings the total to 13.1 s, just past the wingmen's time and early in their departure.
    seconds(13.f - 1.6f + 0.1f);
    EXPECT_FALSE(plane->isExistItem(ITEM_WINGMAN));
    EXPECT_FALSE(plane->leftWingman()) << "the departing pair is no longer held";
    EXPECT_TRUE(left.lock()) << "but still flies, as the plane's child";
    EXPECT_TRUE(g->wingman) << "still set while they peel off";
    seconds(1.6f);
    EXPECT_FALSE(g->wingman);
    EXPECT_FALSE(left.lock()) << "the pair is gone";
    EXPECT_FALSE(right.lock());
}

TEST_F(PowerUpTest, ANewPairDuringThePeelOffKeepsItsPlaceAndTheFlag) {
    plane->addItem(ITEM_WINGMAN);
    seconds(13.1f);
    ASSERT_FALSE(plane->isExistItem(ITEM_WINGMAN));
    std::weak_ptr<engine::Sprite> oldLeft;
    // The plane has let go of the departing pair, so the old left wingman is found among its
    // children: still moving, and left of the origin.
    for (const auto& c : plane->children())
        if (c->numberOfRunningActions() > 0 && c->position().x < 0.f) oldLeft = std::static_pointer_cast<engine::Sprite>(c);
    ASSERT_TRUE(oldLeft.lock()) << "the old left wingman on its way out";
    plane->addItem(ITEM_WINGMAN);  // through the hold slot, say
    auto left = plane->leftWingman();
    seconds(2.f);
    EXPECT_FALSE(oldLeft.lock()) << "the old pair is gone";
    // The old pair's departure must not clear a flag that now belongs to the new pair.
    EXPECT_TRUE(g->wingman);
    EXPECT_EQ(plane->leftWingman(), left);
    // `left` keeps the sprite alive by itself, so only its parent tells whether it is still on the
    // plane.
    EXPECT_TRUE(left->parent()) << "the new pair stays";
}

TEST_F(PowerUpTest, APlaneDestroyedWithItsWingmenLeavesTheFlagAndDropsItsPowerUps) {
    plane->addItem(ITEM_WINGMAN);
    plane->addItem(ITEM_FIREBALL);
    plane->underAttack(100000);
    seconds(3.f);
    // The flag is cleared at the end of a peel-off, which this pair does not get to.
    EXPECT_TRUE(g->wingman);
    std::vector<int> kinds;
    for (const auto& item : ofClass<CItemSprite>()) kinds.push_back(item->kind());
    // The order counts: the power-ups come in the order they were taken, then one ITEM_FIREDEFAULT
    // that was not among them.
    EXPECT_EQ(kinds, (std::vector<int>{ITEM_WINGMAN, ITEM_FIREBALL, ITEM_FIREDEFAULT}));
}
