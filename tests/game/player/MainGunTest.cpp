// The main gun: its burst rhythm, each plane's volley at each power level,
// the muzzle flash and the power level.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Sprite.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "tests/game/player/PlayerFieldFixture.h"

namespace {

using MainGunTest = PlayerFieldTest;

// Gathers the layer's player bullets in the order the walk meets them, and the volley test
// compares them by index in that order. The pointers own nothing, so they serve only while the
// bullets stay on the layer. A node with the tag that was no CBullet would come back as null.
std::vector<CBullet*> playerBullets(engine::Node& layer) {
    std::vector<CBullet*> out;
    forEachTagged(layer, Tag::PlayerBullet, [&](engine::Node& n) { out.push_back(dynamic_cast<CBullet*>(&n)); });
    return out;
}

// Calls the gun by hand for 52 frames and notes each frame on which the bullet count changes. No
// director frame runs in between, so no bullet flies off and a change can only mean a new volley.
// Volleys come five frames apart inside a burst, and the next burst opens 15 frames after the last
// volley of the one before.
TEST_F(MainGunTest, BurstsOfThreeVolleysEveryTwentySixFramesAtSixtyFps) {
    auto p = activePlayer();
    std::vector<int> volleys;
    int seen = 0;
    for (int frame = 1; frame <= 52; ++frame) {
        p->fireBullet(kFrame);  // the plane's own update is not stepped here
        int now = countTagged(*layer_, Tag::PlayerBullet);
        if (now != seen) volleys.push_back(frame);
        seen = now;
    }
    EXPECT_EQ(volleys, (std::vector<int>{5, 10, 15, 30, 35, 40}));
    // Six volleys of two bullets each, the pair plane 01 fires at power level 0.
    EXPECT_EQ(seen, 6 * 2);
}

// Checks that one step of half a second is not paid back as a string of volleys: the burst timer
// returns to zero and no bullet appears.
TEST_F(MainGunTest, AVeryLongFrameRestartsTheBurstAndFiresNothing) {
    auto p = activePlayer();
    p->fireBullet(0.05f);
    p->fireBullet(0.5f);
    EXPECT_EQ(countTagged(*layer_, Tag::PlayerBullet), 0);
    EXPECT_FLOAT_EQ(p->burstTimer(), 0.f);
    // The long step is not added to the volley timer, which keeps its 0.05 s. The next step of
    // 0.03 s therefore brings it to 0.08 s, enough for one volley of two bullets.
    EXPECT_FLOAT_EQ(p->volleyTimer(), 0.05f);
    p->fireBullet(0.03f);  // the burst goes on from its restart
    EXPECT_EQ(countTagged(*layer_, Tag::PlayerBullet), 2);
}

// One expected bullet of a volley. Offsets are multiples of the bullet's own width and height, so
// the table holds whatever size the picture has.
struct Shot {
    BULLET_KINDS kind;
    int mode;
    float ox, oy;  // offsets in the bullet's own size
    float dx, dy;  // direction before normalising
    float speed;
    float amplitude;
};

// The complete volley of one plane at one power level. The shots stand in firing order, since the
// test pairs them with the bullets by index.
struct VolleyCase {
    PLAYER_KINDS plane;
    int level;
    std::vector<Shot> shots;
};

// The y part of a direction whose x is 0: straight up the screen.
constexpr float kUp = 1.f;

// Builds the expected volleys for every plane and level. The sideways lean is a parameter because
// plane 05 aims by the age of its gun, so the caller works it out for the moment it fires.
std::vector<VolleyCase> volleyTable(float sweepX) {
    const BULLET_KINDS B1 = BULLET_01, B2 = BULLET_02, L = BULLET_LASER, S = BULLET_10;
    const BULLET_KINDS SR = BULLET_SINBALL_RIGHT, SL = BULLET_SINBALL_LEFT, CR = BULLET_CRESCENT_RIGHT,
                       CL = BULLET_CRESCENT_LEFT;
    const float d = sweepX;  // plane kind 4: along d = (d, 0.993), mirror (-d, 0.993)
    // Directions are written unnormalised. For example (0.7, 3.732) has length 3.797 and becomes
    // about (0.184, 0.983). Swapping two shots in a row breaks the comparison even when the set of
    // bullets is the same.
    return {
        {PLAYER_PLANE_01, 0, {{B1, 0, -0.25f, 0, 0, kUp, 900, 0}, {B1, 0, 0.25f, 0, 0, kUp, 900, 0}}},
        {PLAYER_PLANE_01, 1, {{B1, 0, -0.25f, 0, 0, kUp, 900, 0}, {B1, 0, 0.25f, 0, 0, kUp, 900, 0},
                              {B1, 0, -0.75f, -0.33f, 0, kUp, 900, 0}, {B1, 0, 0.75f, -0.33f, 0, kUp, 900, 0}}},
        {PLAYER_PLANE_01, 2, {{B2, 0, -0.25f, 0, 0, kUp, 900, 0}, {B2, 0, 0.25f, 0, 0, kUp, 900, 0},
                              {B2, 0, -0.75f, -0.33f, 0, kUp, 900, 0}, {B2, 0, 0.75f, -0.33f, 0, kUp, 900, 0},
                              {B2, 0, -1.25f, -0.66f, 0, kUp, 900, 0}, {B2, 0, 1.25f, -0.66f, 0, kUp, 900, 0}}},
        {PLAYER_PLANE_02, 0, {{SR, 10, 0, 0, 0, kUp, 450, 45}, {SL, 11, 0, 0, 0, kUp, 450, 45}}},
        {PLAYER_PLANE_02, 1, {{SR, 10, 0, 0, 0, kUp, 450, 90}, {SL, 11, 0, 0, 0, kUp, 450, 90},
                              {SR, 10, 0, 0, 0, kUp, 450, 45}, {SL, 11, 0, 0, 0, kUp, 450, 45}}},
        {PLAYER_PLANE_02, 2, {{SR, 10, 0, 0, 0, kUp, 450, 45}, {SL, 11, 0, 0, 0, kUp, 450, 45},
                              {SR, 10, 0, 0, 0, kUp, 450, 90}, {SL, 11, 0, 0, 0, kUp, 450, 90},
                              {SR, 10, 0, 0, 0, kUp, 450, 150}, {SL, 11, 0, 0, 0, kUp, 450, 150}}},
        {PLAYER_PLANE_03, 0, {{L, 0, -0.5f, 0, 0, kUp, 900, 0}, {L, 0, 0.5f, 0, 0, kUp, 900, 0}}},
        {PLAYER_PLANE_03, 1, {{L, 0, -0.5f, 0, 0, kUp, 900, 0}, {L, 0, 0.5f, 0, 0, kUp, 900, 0},
                              {L, 0, -0.5f, -0.33f, -0.7f, 3.732f, 900, 0}, {L, 0, 0.5f, -0.33f, 0.7f, 3.732f, 900, 0}}},
        {PLAYER_PLANE_03, 2, {{L, 0, -1.25f, -0.33f, -0.7f, 2.5f, 900, 0}, {L, 0, -0.25f, -0.33f, -0.4f, 2.5f, 900, 0},
                              {L, 0, -0.5f, 0, 0, kUp, 900, 0}, {L, 0, 0.5f, 0, 0, kUp, 900, 0},
                              {L, 0, 0.25f, -0.33f, 0.4f, 2.5f, 900, 0}, {L, 0, 1.25f, -0.33f, 0.7f, 2.5f, 900, 0}}},
        {PLAYER_PLANE_04, 0, {{CR, 12, 0.5f, 0, 0, kUp, 500, 1}, {CL, 13, -0.5f, 0, 0, kUp, 500, 1}}},
        {PLAYER_PLANE_04, 1, {{CR, 12, 0.5f, 0, 0, kUp, 500, 1}, {CL, 13, -0.5f, 0, 0, kUp, 500, 1},
                              {CR, 12, 0.5f, 0, 0, kUp, 500, 7}, {CL, 13, -0.5f, 0, 0, kUp, 500, 7}}},
        {PLAYER_PLANE_04, 2, {{CR, 12, 0.5f, 0, 0, kUp, 500, 1}, {CL, 13, -0.5f, 0, 0, kUp, 500, 1},
                              {CR, 12, 0.5f, 0, 0, kUp, 500, 7}, {CL, 13, -0.5f, 0, 0, kUp, 500, 7},
                              {CR, 12, 0.5f, 0, 0, kUp, 500, 12}, {CL, 13, -0.5f, 0, 0, kUp, 500, 12}}},
        {PLAYER_PLANE_05, 0, {{S, 9, 0.5f, 0, d, 0.993f, 500, 1}, {S, 9, -0.5f, 0, -d, 0.993f, 500, 1}}},
        {PLAYER_PLANE_05, 1, {{S, 9, -0.5f, 0, d, 0.993f, 500, 1}, {S, 9, 1.5f, 0, d, 0.993f, 500, 1},
                              {S, 9, 0.5f, 0, -d, 0.993f, 500, 1}, {S, 9, -1.5f, 0, -d, 0.993f, 500, 1}}},
        {PLAYER_PLANE_05, 2, {{S, 9, 0.5f, 0, d, 0.993f, 500, 1}, {S, 9, 2.5f, 0, d, 0.993f, 500, 1},
                              {S, 9, -1.5f, 0, d, 0.993f, 500, 1}, {S, 9, -0.5f, 0, -d, 0.993f, 500, 1},
                              {S, 9, -2.5f, 0, -d, 0.993f, 500, 1}, {S, 9, 1.5f, 0, -d, 0.993f, 500, 1}}},
        {PLAYER_PLANE_06, 0, {{B1, 0, -0.5f, 0, 0, kUp, 900, 0}, {B1, 0, 0.5f, 0, 0, kUp, 900, 0}}},
        {PLAYER_PLANE_06, 1, {{B1, 0, -0.5f, 0, 0, kUp, 900, 0}, {B1, 0, 0.5f, 0, 0, kUp, 900, 0},
                              {B1, 0, -0.5f, -0.33f, -0.8f, 3.732f, 900, 0}, {B1, 0, 0.5f, -0.33f, 0.8f, 3.732f, 900, 0}}},
        {PLAYER_PLANE_06, 2, {{B2, 0, -1.25f, -0.33f, -0.8f, 2.5f, 900, 0}, {B2, 0, -0.25f, -0.33f, -0.5f, 2.5f, 900, 0},
                              {B2, 0, -0.5f, 0, 0, kUp, 900, 0}, {B2, 0, 0.5f, 0, 0, kUp, 900, 0},
                              {B2, 0, 0.25f, -0.33f, 0.5f, 2.5f, 900, 0}, {B2, 0, 1.25f, -0.33f, 0.8f, 2.5f, 900, 0}}},
    };
}

// Sets up a new plane for each row, raises it to the row's level, fires once and compares each
// bullet with its row entry by index.
TEST_F(MainGunTest, EachPlaneFiresItsVolleyAtEachPowerLevel) {
    constexpr float kFirstVolley = 0.071f;  // one call fires one volley at this gun age
    // The lean at this gun age: sin(0.071 * 3.14) is about 0.221, and times 0.113 that gives about
    // 0.025. It has to use the same age that is passed to fireBullet.
    const float sweepX = 0.113f * std::sin(kFirstVolley * 3.14f);
    const engine::Vec2 at{240.f, 300.f};
    for (const VolleyCase& c : volleyTable(sweepX)) {
        SCOPED_TRACE(testing::Message() << "plane " << c.plane << " level " << c.level);
        auto p = activePlayer(c.plane, at);
        for (int i = 0; i < c.level; ++i) p->addPower();
        ASSERT_EQ(p->powerLevel(), c.level);
        p->fireBullet(kFirstVolley);
        std::vector<CBullet*> shots = playerBullets(*layer_);
        // Fatal on purpose, because the loop below indexes both lists with one counter.
        ASSERT_EQ(shots.size(), c.shots.size());
        for (std::size_t i = 0; i < shots.size(); ++i) {
            SCOPED_TRACE(i);
            const Shot& want = c.shots[i];
            const CBullet& b = *shots[i];
            const engine::Size s = b.contentSize();
            // With an empty picture every offset would shrink to zero and the position checks
            // would no longer tell the bullets apart.
            ASSERT_GT(s.width, 0.f) << "bullet picture present";
            EXPECT_EQ(b.kind(), want.kind);
            EXPECT_EQ(b.mode(), want.mode);
            EXPECT_FLOAT_EQ(b.speed(), want.speed);
            EXPECT_FLOAT_EQ(b.amplitude(), want.amplitude);
            EXPECT_EQ(b.damage(), p->data().attack);
            EXPECT_NEAR(b.position().x, at.x + want.ox * s.width, 1e-3);
            EXPECT_NEAR(b.position().y, at.y + want.oy * s.height, 1e-3);
            const engine::Vec2 dir = engine::Vec2{want.dx, want.dy}.normalized();
            EXPECT_NEAR(b.direction().x, dir.x, 1e-5);
            EXPECT_NEAR(b.direction().y, dir.y, 1e-5);
        }
        // Clears the layer for the next row, whose count would otherwise include these bullets.
        // The raw pointers must not be used after this.
        for (CBullet* b : shots) b->removeFromParent();
        p->removeFromParent();
    }
}

// Rotation is measured clockwise from straight up, so it equals atan(dx / dy) in degrees. At level
// 2 the outer lasers have (0.7, 2.5), giving 15.64, and the inner ones (0.4, 2.5), giving 9.09,
// with a minus sign for those leaning left.
TEST_F(MainGunTest, LasersAreTurnedToTheirDirection) {
    auto p = activePlayer(PLAYER_PLANE_03);
    p->addPower();
    p->addPower();
    p->fireBullet(0.071f);
    std::vector<CBullet*> shots = playerBullets(*layer_);
    ASSERT_EQ(shots.size(), 6u);
    EXPECT_NEAR(shots[0]->rotation(), -15.64f, 0.01f);
    EXPECT_NEAR(shots[1]->rotation(), -9.09f, 0.01f);
    EXPECT_FLOAT_EQ(shots[2]->rotation(), 0.f);
    EXPECT_NEAR(shots[5]->rotation(), 15.64f, 0.01f);
}

// Follows the flash through two volleys and then to the end of its animation. The child count
// shows that the second volley swaps the flash instead of adding another.
TEST_F(MainGunTest, EachVolleyReplacesTheMuzzleFlashAheadOfTheNose) {
    auto p = activePlayer();
    const std::size_t before = p->childrenCount();
    p->fireBullet(0.071f);
    ASSERT_EQ(p->childrenCount(), before + 1);
    auto flash = p->children().front();  // z -1: drawn under the plane
    EXPECT_EQ(flash->zOrder(), -1);
    EXPECT_EQ(flash->position(), engine::Vec2(12.5f, 55.f));
    p->fireBullet(0.071f);
    EXPECT_EQ(p->childrenCount(), before + 1);
    // The test still holds the old flash here, so the new one cannot have been given the same
    // address and the comparison is sound.
    EXPECT_NE(p->children().front(), flash);
    flash.reset();
    frames(1);
    // A plain reference into the plane's children. It stays good because the plane fires no more
    // after setAutoFly, so nothing replaces this flash.
    auto& shown = static_cast<engine::Sprite&>(*p->children().front());
    EXPECT_EQ(shown.frameName().rfind("Flash01_", 0), 0u);
    p->setAutoFly();  // no more volleys
    frames(10);       // 0.015 s a frame, then the empty picture again
    EXPECT_EQ(shown.frameName(), "");
}

// Level 1 is permanent and leaves no entry in items(), while level 2 is timed and listed there
// until it runs out.
TEST_F(MainGunTest, PowerRisesToOneForGoodAndToTwoForTenSeconds) {
    auto p = activePlayer();
    p->addItem(ITEM_FIREDEFAULT);
    EXPECT_EQ(p->powerLevel(), 1);
    EXPECT_TRUE(p->items().empty());
    p->addItem(ITEM_FIREDEFAULT);
    EXPECT_EQ(p->powerLevel(), 2);
    EXPECT_EQ(p->items(), std::vector<ITEM_KINDS>{ITEM_FIREDEFAULT});
    frames(540);
    p->addItem(ITEM_FIREDEFAULT);  // renews the 10 s
    EXPECT_EQ(p->powerLevel(), 2);
    // Now 18 s have passed since level 2 began but only 9 s since the renewal, so the level must
    // still hold.
    frames(540);
    EXPECT_EQ(p->powerLevel(), 2);
    // Another 80 frames make about 10.3 s since the renewal, past the limit, and the level falls
    // back to 1, not to 0.
    frames(80);
    EXPECT_EQ(p->powerLevel(), 1);
    EXPECT_TRUE(p->items().empty());
    p->addPower();
    p->addPower();
    // Three steps from level 1 would reach 4 without the cap.
    p->addPower();
    EXPECT_EQ(p->powerLevel(), 2) << "never above 2";
}

}  // namespace
