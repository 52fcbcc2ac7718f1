// The player's plane: entry, steering, banking, damage, healing, the end of
// the plane and the level-end flight.

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "tests/game/player/PlayerFieldFixture.h"

namespace {

using PlayerTest = PlayerFieldTest;

TEST_F(PlayerTest, EntersFromBelowBlinkingAndBecomesActive) {
    auto p = addPlayer(PLAYER_PLANE_03);
    EXPECT_EQ(p->tag(), Tag::Player);
    EXPECT_EQ(p->contentSize(), CPlayerSprite::kSize);
    // The plane starts centred at (240, -80), below the screen; the box reaches half its size,
    // 12.5 by 13.75, to each side of that point.
    EXPECT_EQ(p->boundingBox(), engine::Rect(240.f - 12.5f, -80.f - 13.75f, 25.f, 27.5f));
    EXPECT_EQ(p->state(), CPlayerSprite::kEntering);
    ASSERT_EQ(p->bankingFrameCount(), 7u);
    // Seven banking frames have indexes 0 to 6, so 3 is the middle one.
    EXPECT_EQ(p->attitudeIndex(), 3);  // level flight in the middle
    EXPECT_FALSE(p->shield()->isVisible());
    EXPECT_FLOAT_EQ(p->shadow()->rotation(), 180.f);

    p->setTargetPoint({400.f, 400.f});  // ignored while entering
    // After one second the plane has reached its place at (240, 160) but is still entering, so
    // position alone does not tell that it can be steered or hurt.
    frames(60);
    EXPECT_EQ(p->state(), CPlayerSprite::kEntering);
    EXPECT_EQ(p->position(), engine::Vec2(240.f, 160.f));
    p->underAttack(50);
    EXPECT_EQ(p->hp(), p->fullHp()) << "cannot be hurt while entering";
    EXPECT_EQ(countTagged(*layer_, Tag::PlayerBullet), 0) << "fires nothing while entering";
    frames(7);
    EXPECT_EQ(p->state(), CPlayerSprite::kActive);
    EXPECT_TRUE(p->isVisible());
    // The target starts at the plane's own position, so it stays put until steered.
    EXPECT_EQ(p->targetPoint(), p->position());
}

TEST_F(PlayerTest, DamageGoesThroughArmourWithAtLeastThirtyPercent) {
    struct Case {
        int armour, damage, taken;
    };
    // A hit takes damage minus armour when damage is greater than armour plus 30 percent of the
    // damage; otherwise it takes that 30 percent, rounded down. Armour 20 against damage 7 gives
    // 2.1, so 2.
    const Case cases[] = {
        {5, 10, 5},   // 10 > 5 + 3
        {8, 10, 3},   // 10 is not greater than 8 + 3: 30 %
        {7, 10, 3},   // exactly 7 + 3: 30 %
        {1, 1, 0},    // 0.3 rounds down to nothing
        {0, 1, 1},
        {0, 40, 40},
        {10, 100, 90},
        {20, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "armour " << c.armour << " damage " << c.damage);
        // Set before the plane is made; the ASSERT below confirms that the new plane took this
        // level over.
        g->armorLevel = c.armour;
        auto p = activePlayer();
        ASSERT_EQ(p->data().armor, c.armour);
        p->underAttack(c.damage);
        EXPECT_EQ(p->fullHp() - p->hp(), c.taken);
        p->removeFromParent();
    }
}

TEST_F(PlayerTest, ExactlyZeroHitPointsStillFliesAndTheNextRealHitDestroys) {
    g->armorLevel = 1;
    auto p = activePlayer();
    ASSERT_EQ(p->fullHp(), 100);
    // 101 is greater than 1 + 30.3, so the hit takes 101 - 1 = 100 and leaves exactly 0.
    // Destruction needs the points to fall below zero.
    p->underAttack(101);
    EXPECT_EQ(p->hp(), 0);
    EXPECT_EQ(p->state(), CPlayerSprite::kActive);
    EXPECT_FALSE(p->isDead());
    EXPECT_FLOAT_EQ(p->getHPPercentage(), 0.f);

    frames(10);
    p->underAttack(1);  // takes nothing: still flying
    EXPECT_EQ(p->state(), CPlayerSprite::kActive);

    // 2 is greater than 1 + 0.6, so this hit takes 1 and pushes the points below zero; hp() still
    // reports 0.
    p->underAttack(2);
    EXPECT_EQ(p->state(), CPlayerSprite::kExploding);
    EXPECT_TRUE(p->isDead());
    EXPECT_EQ(p->hp(), 0);
    EXPECT_FALSE(p->shadow()->isVisible());
    const int before = countTagged(*layer_, Tag::PlayerBullet);
    frames(100);  // the explosion (0.08 s a frame) ends in kRemoved; the plane never fires again
    EXPECT_EQ(p->state(), CPlayerSprite::kRemoved);
    // Bullets already in flight may leave the field meanwhile, so the count may fall but must not
    // rise.
    EXPECT_LE(countTagged(*layer_, Tag::PlayerBullet), before);
    p->setAutoFly();
    EXPECT_EQ(p->state(), CPlayerSprite::kRemoved) << "a destroyed plane stays destroyed";
}

TEST_F(PlayerTest, RedTintLastsOneTenthOfASecondFromTheFirstHit) {
    auto p = activePlayer();
    p->underAttack(10);
    EXPECT_FALSE(p->isColorNormal());
    EXPECT_EQ(p->frameColor(), engine::Color3B(255, 0, 0));
    frames(3);
    p->underAttack(10);  // during the tint: hurts, but keeps the saved colour
    // Each hit of 10 takes 5 through the armour of 5, so both together cost 10.
    EXPECT_EQ(p->fullHp() - p->hp(), 10);
    frames(3);
    EXPECT_FALSE(p->isColorNormal());
    // Eight frames after the first hit the tint is gone. Had the second hit, at frame 3, restarted
    // the 0.1 s, it would still be red here.
    frames(2);
    EXPECT_TRUE(p->isColorNormal());
    EXPECT_EQ(p->frameColor(), engine::Color3B::white());
}

TEST_F(PlayerTest, HitsAreIgnoredUnderIronCurtainAfterTheWinAndWhenInvincible) {
    auto p = activePlayer();
    p->addItem(ITEM_IRONCURTAIN);
    EXPECT_EQ(p->frameColor(), engine::Color3B(250, 150, 35));
    p->underAttack(90);
    EXPECT_EQ(p->hp(), p->fullHp());
    p->removeAllItem();
    EXPECT_EQ(p->frameColor(), engine::Color3B::white());

    g->levelWon = true;
    p->underAttack(90);
    EXPECT_EQ(p->hp(), p->fullHp());
    // Cleared again so that the win no longer shields the plane and the next part tests
    // invincibility alone.
    g->levelWon = false;

    p->setInvincible(true);
    // Without invincibility a single one of these hits destroys the plane, as the last lines of
    // the test show.
    for (int i = 0; i < 20; ++i) p->underAttack(1000);
    EXPECT_EQ(p->hp(), p->fullHp());
    EXPECT_EQ(p->state(), CPlayerSprite::kActive);
    EXPECT_FALSE(p->isColorNormal()) << "the hit still shows";
    p->setInvincible(false);
    p->underAttack(1000);
    EXPECT_TRUE(p->isDead());
}

TEST_F(PlayerTest, IronCurtainDuringAHitTintShowsTheCurtainAndEndsWithTheCreationColour) {
    auto p = activePlayer();
    p->underAttack(5);
    p->addItem(ITEM_IRONCURTAIN);
    // Taking the item ends the hit tint at once, although its 0.1 s has not passed.
    EXPECT_TRUE(p->isColorNormal());
    EXPECT_EQ(p->frameColor(), engine::Color3B(250, 150, 35));
    // Ten frames go past the moment the tint would have ended, when a leftover timer could still
    // put a colour back.
    frames(10);
    EXPECT_EQ(p->frameColor(), engine::Color3B(250, 150, 35)) << "no stale tint comes back";
}

TEST_F(PlayerTest, BankingStepsOneFrameATenthOfASecond) {
    auto p = activePlayer();
    struct Case {
        int start;
        float dx;
        int next;
    };
    // A clear sideways move banks one frame that way and stops at 0 or 6. A move of less than one
    // unit steps back toward 3 instead, whatever its sign: 0.9 takes 5 to 4 and -0.5 takes 1 to 2.
    const Case steps[] = {
        {3, 100.f, 4}, {6, 100.f, 6}, {3, -1.f, 2}, {0, -50.f, 0},
        {5, 0.9f, 4}, {1, -0.5f, 2}, {3, 0.f, 3},
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.dx);
        // The loop below then steps the attitude until it equals the start index, so the case does
        // not depend on what this call leaves behind. One setFlyingAttitude call moves it by at
        // most one.
        p->displayFrameByIndex(unsigned(c.start));
        while (p->attitudeIndex() != c.start) p->setFlyingAttitude(c.start > p->attitudeIndex() ? 5.f : -5.f);
        p->setFlyingAttitude(c.dx);
        EXPECT_EQ(p->attitudeIndex(), c.next);
    }
    while (p->attitudeIndex() != 3) p->setFlyingAttitude(0.f);

    auto holdRight = [&](int n) {  // the target stays far to the right
        for (int i = 0; i < n; ++i) {
            // Set anew before each frame because the plane moves; the distance stays 300, so it
            // never arrives and levels off.
            p->setTargetPoint(p->position() + engine::Vec2{300.f, 0.f});
            frames(1);
        }
    };
    // Six frames of 1/60 s come to about 0.1 s and do not step yet; the seventh does. Twelve more
    // frames give two further steps, from 4 to 6.
    holdRight(6);  // the first step after 0.1 s
    EXPECT_EQ(p->attitudeIndex(), 3);
    holdRight(1);
    EXPECT_EQ(p->attitudeIndex(), 4);
    holdRight(12);
    EXPECT_EQ(p->attitudeIndex(), 6);
    holdRight(30);
    EXPECT_EQ(p->attitudeIndex(), 6) << "the last frame holds";
    p->setTargetPoint(p->position());
    frames(7);
    EXPECT_EQ(p->attitudeIndex(), 5) << "back toward level flight";
    int visible = 0;
    for (const auto& c : p->children()) {
        auto* s = dynamic_cast<engine::Sprite*>(c.get());
        // The cast is null for children that are not sprites, and the name prefix leaves out
        // sprites with other pictures.
        visible += s && s->isVisible() && s->frameName().rfind("PC_Plane", 0) == 0;
    }
    EXPECT_EQ(visible, 1) << "one banking frame shows";
}

TEST_F(PlayerTest, TouchSteeringFliesAtItsSpeedAndStopsOnTheTarget) {
    auto p = activePlayer(PLAYER_PLANE_01, {100.f, 300.f});
    const float speed = float(p->data().speed);
    p->setTargetPoint({400.f, 300.f});
    frames(1);
    // Speed is in units per second, so one frame of 1/60 s covers a sixtieth of it.
    EXPECT_NEAR(p->position().x, 100.f + speed / 60.f, 1e-3);
    frames(60);
    // Compared exactly: the plane must stop on the target and neither overshoot nor hover around
    // it.
    EXPECT_EQ(p->position(), engine::Vec2(400.f, 300.f));
}

TEST_F(PlayerTest, TiltSteeringStaysInsideItsMargins) {
    g->gravityControl = true;
    auto p = activePlayer();
    p->setTiltVector({10.f, 10.f});
    frames(60);
    // The sides keep half the plane's width, 12.5, from the edges of a field 480 wide. The
    // vertical limits are 88.75 and 716.25, so the margins at bottom and top are not the same.
    EXPECT_EQ(p->position(), engine::Vec2(467.5f, 716.25f));
    p->setTiltVector({-10.f, -10.f});
    frames(60);
    EXPECT_EQ(p->position(), engine::Vec2(12.5f, 88.75f));
    const float speed = float(p->data().speed);
    // The target is the held position plus tilt times speed, without the margins, so the plane
    // still banks while it is pressed against a side.
    EXPECT_EQ(p->targetPoint(), engine::Vec2(12.5f - 10.f * speed, 88.75f - 10.f * speed)) << "for banking";
}

TEST_F(PlayerTest, HealingAddsTheBonusShareUpToFull) {
    g->armorLevel = 0;
    auto p = activePlayer();
    ASSERT_EQ(p->data().bonus, 5);
    p->underAttack(50);
    p->addHealthPoint(10);  // 10 + 10 * 5 * 0.05 = 12.5
    // With armour 0 the hit took the full 50, so 50 + 12.5 = 62.5, rounded down to 62.
    EXPECT_EQ(p->hp(), 62);
    // Five more such heals would go well past 100, so full points here show the cap.
    for (int i = 0; i < 5; ++i) p->addHealthPoint(10);
    EXPECT_EQ(p->hp(), p->fullHp());
}

TEST_F(PlayerTest, LevelEndFlightParksThenLandsOnTheAirportInLevelsOneAndFive) {
    struct Case {
        int level;
        bool lands;
    };
    for (Case c : {Case{1, true}, Case{5, true}, Case{2, false}, Case{7, false}}) {
        SCOPED_TRACE(c.level);
        g->levelNumber = c.level;
        auto p = activePlayer(PLAYER_PLANE_01, {400.f, 600.f});
        // Raises the power first, so the level of 1 after setAutoFly is a real reset.
        p->addPower();
        p->addPower();
        p->setAutoFly();
        EXPECT_EQ(p->state(), CPlayerSprite::kAutoFly);
        EXPECT_EQ(p->powerLevel(), 1) << "power-ups end";
        EXPECT_TRUE(p->items().empty());
        // Steering is ignored during this flight: the target remains the parking place at (240,
        // 160).
        p->setTargetPoint({0.f, 0.f});
        EXPECT_EQ(p->targetPoint(), engine::Vec2(240.f, 160.f));
        const int shots = countTagged(*layer_, Tag::PlayerBullet);
        frames(120);
        EXPECT_EQ(p->state(), CPlayerSprite::kParked);
        EXPECT_EQ(p->position(), engine::Vec2(240.f, 160.f));
        EXPECT_LE(countTagged(*layer_, Tag::PlayerBullet), shots);
        p->runLand({240.f, 500.f});
        frames(91);
        if (c.lands) {
            EXPECT_EQ(p->position(), engine::Vec2(240.f, 500.f));
            EXPECT_FLOAT_EQ(p->scale(), 0.5f);
            // Half of the plane's 25 by 27.5 size, so the shadow lies right under its centre once
            // it has landed.
            EXPECT_EQ(p->shadow()->position(), engine::Vec2(12.5f, 13.75f));
        } else {
            // Flies out over the top instead: 800 plus the plane's height of 27.5.
            EXPECT_EQ(p->position(), engine::Vec2(240.f, 827.5f));
            EXPECT_FLOAT_EQ(p->scale(), 1.f);
        }
        // Takes the plane off the field so that the next level starts with a new one.
        p->removeFromParent();
    }
}

TEST_F(PlayerTest, ShieldShowsSpinsAndEndsWithItsTime) {
    auto p = activePlayer();
    p->addItem(ITEM_SHIELDTAKEN);
    EXPECT_TRUE(p->isShieldTaken());
    EXPECT_TRUE(p->shield()->isVisible());
    frames(1);
    EXPECT_FLOAT_EQ(p->shield()->rotation(), 18.f);
    // With the frame before, this makes a little over 11.5 s, just past the shield's 11.25 s.
    frames(60 * 11 + 30);  // 10 + 0.25 * bonus 5 = 11.25 s
    EXPECT_FALSE(p->isShieldTaken());
    EXPECT_FALSE(p->shield()->isVisible());
}

TEST_F(PlayerTest, DumpReportsTheTesterFields) {
    auto p = activePlayer();
    p->addPower();
    p->addPower();
    std::string out;
    skybolt::JsonWriter w(out);
    w.beginObject();
    p->dumpState(w);
    w.endObject();
    // Compares the whole text, so the order of the fields and the numbers behind the state and
    // item constants are part of what is checked.
    EXPECT_EQ(out, "{\"state\":2,\"kind\":0,\"hp\":100,\"fullHp\":100,\"power\":2,\"target\":[240,300],"
                   "\"tilt\":[0,0],\"items\":[2],\"invincible\":false}");
}

}  // namespace
