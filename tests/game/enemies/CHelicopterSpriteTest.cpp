// Helicopters: entry, turns and salvos, leaving by the top, contact damage,
// hits and death.

#include <algorithm>
#include <cmath>

#include "game/enemies/CHelicopterSprite.h"
#include "game/rules/CAssess.h"
#include "tests/game/enemies/EnemyFixture.h"

// Runs helicopters through their entry, salvos and departure, and checks contact, hits and death
// on the way. spawn() creates one with the helicopter attitude and adds it to the layer; the tests
// step the battle and count its bullets or read its state. A plane must be present for the attack
// to start, since without one the helicopter stays in its entering state. Each test keeps its own
// pointer, so a helicopter can still be examined after it has left the layer.
class HelicopterTest : public EnemyTest {
protected:
    std::shared_ptr<CHelicopterSprite> spawn(ENEMY_KINDS kind, engine::Vec2 at = {240.f, 800.f}) {
        FLY_DATA d;
        d.attitude = ATTITUDE_HELI;
        d.point = at;
        d.kind = kind;
        auto h = CHelicopterSprite::createHeli(kind, d);
        layer->addChild(h, ZOrder::Enemy);
        return h;
    }
};

TEST_F(HelicopterTest, EachKindFiresItsSalvosAndLeavesByTheTopWithoutScore) {
    addPlayer({100.f, 150.f});
    struct Case {
        ENEMY_KINDS kind;
        int bullets;
        BULLET_KINDS bullet;
    };
    // The first kind fires eight volleys of three bullets, 24 in all, the second three single
    // rockets.
    for (const Case c : {Case{ENEMY_HELI_01, 8 * 3, BULLET_04}, Case{ENEMY_HELI_02, 3, BULLET_TRACKROCKET}}) {
        auto h = spawn(c.kind);
        int shots = 0;
        bool left = false;
        float topY = 0.f;
        framesCollecting(60 * 12, Tag::EnemyBullet, [&](CBullet& b, int) {
            ++shots;
            EXPECT_EQ(b.kind(), c.bullet);
        });
        // Read after the helicopter has gone from the layer: it keeps the position at which it was
        // removed, and y 800 shows that it left upwards.
        topY = h->position().y;
        left = !h->parent();
        EXPECT_EQ(shots, c.bullets) << c.kind;
        EXPECT_TRUE(left) << c.kind;
        EXPECT_FLOAT_EQ(topY, 800.f) << "left by the top edge";
        EXPECT_FALSE(h->shadow());
    }
    EXPECT_EQ(g->score, 0);
}

TEST_F(HelicopterTest, AVolleyIsThreeBulletsAlongTheNoseAndTwentyFiveDegreesEitherSide) {
    addPlayer({240.f, 100.f});  // straight below: the nose points down
    auto h = spawn(ENEMY_HELI_01, {240.f, 700.f});
    std::vector<engine::Vec2> dirs;
    framesCollecting(60 * 2, Tag::EnemyBullet, [&](CBullet& b, int) {
        // Keeps the first volley only; later ones in these two seconds are ignored.
        if (dirs.size() < 3) dirs.push_back(b.direction());
    });
    ASSERT_EQ(dirs.size(), 3u);
    // 57.29578 is the number of degrees in a radian. Straight down is (0, -1); turned by 25
    // degrees it becomes (0.423, -0.906), and its mirror image is the third bullet.
    const float s = std::sin(25.f / 57.29578f), co = std::cos(25.f / 57.29578f);
    EXPECT_NEAR(dirs[0].x, 0.f, 1e-3);
    EXPECT_NEAR(dirs[0].y, -1.f, 1e-3);
    EXPECT_NEAR(dirs[1].x, s, 1e-3) << "25 degrees counter-clockwise of straight down";
    EXPECT_NEAR(dirs[1].y, -co, 1e-3);
    EXPECT_NEAR(dirs[2].x, -s, 1e-3);
}

TEST_F(HelicopterTest, WithoutAPlaneItHoversAndNeverFires) {
    auto h = spawn(ENEMY_HELI_01, {240.f, 800.f});
    int shots = 0;
    framesCollecting(60 * 10, Tag::EnemyBullet, [&](CBullet&, int) { ++shots; });
    EXPECT_EQ(shots, 0);
    EXPECT_TRUE(h->parent());
    // The entry carries it 240 points down, from 800 to 560, and there it waits.
    EXPECT_NEAR(h->position().y, 800.f - 240.f, 0.01f);
    EXPECT_EQ(h->state(), CHelicopterSprite::kEntering);
}

TEST_F(HelicopterTest, ContactCostsAttackPlusAThousandOnEveryFrameAndSparesTheHelicopter) {
    auto h = spawn(ENEMY_HELI_02, {240.f, 700.f});
    // 700 less the 240 points of entry gives 460, so the helicopter comes to rest right on the
    // plane.
    auto plane = addPlayer<RecordingPlayer>({240.f, 460.f});  // where it hovers after its entry
    constexpr int kContact = 13 + CHelicopterSprite::kContactDamage;
    // Counts only hits of exactly the contact amount, so damage from its rockets cannot be
    // mistaken for contact.
    auto contacts = [&] { return std::count(plane->hits.begin(), plane->hits.end(), kContact); };
    frames(60 + 10);
    const auto before = contacts();
    // The frame on which the overlap begins is left open, so a minimum is enough here. The next
    // five frames are then counted exactly.
    EXPECT_GE(before, 5);
    frames(5);
    EXPECT_EQ(contacts(), before + 5) << "every frame of overlap";
    // Relies on the order of the states: those before kExploding are the ones in which it still
    // flies.
    EXPECT_LT(h->state(), CHelicopterSprite::kExploding);
}

TEST_F(HelicopterTest, AKillStopsEverythingScoresAndExplodes) {
    addPlayer({100.f, 150.f});
    g->levelNumber = 2;
    auto h = spawn(ENEMY_HELI_01);
    EXPECT_EQ(h->hp(), 540) << "the content table's level scaling, no per-level additions";
    seconds(1.6f);  // first volley out, the second is 0.25 s away
    // Uses up the hit points exactly. As with the planes, 0 is survived and the next hit kills.
    h->underAttack(540);
    EXPECT_EQ(h->hp(), 0);
    EXPECT_FALSE(h->isColorNormal());
    h->underAttack(1);
    EXPECT_EQ(h->state(), CHelicopterSprite::kExploding);
    EXPECT_FALSE(h->body()->isVisible());
    EXPECT_FALSE(h->shadow());
    EXPECT_EQ(g->score, 100);
    EXPECT_EQ(g->airDestroyed[ENEMY_HELI_01], 1);
    const auto popups = ofClass<CAssess>();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1]->kind(), 3);
    // Clears the first volley, so nothing fired before the kill can enter the count.
    for (const auto& b : tagged(Tag::EnemyBullet)) b->removeFromParent();
    int shots = 0;
    // Three seconds cover the moment the second volley was due as well as the end of the
    // explosion.
    framesCollecting(60 * 3, Tag::EnemyBullet, [&](CBullet&, int) { ++shots; });
    EXPECT_EQ(shots, 0) << "no volley after the kill";
    EXPECT_FALSE(h->parent());
}

TEST_F(HelicopterTest, HitsWhileLeavingStillCount) {
    addPlayer({100.f, 150.f});
    auto h = spawn(ENEMY_HELI_02);
    // Steps one frame at a time to stop as soon as the helicopter starts to leave. If that does
    // not happen within ten seconds the lambda returns false and the test ends here.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 60 * 10; ++i) {
            if (h->state() == CHelicopterSprite::kLeaving) return true;
            frames(1);
        }
        return false;
    }());
    h->underAttack(10000);
    EXPECT_EQ(h->state(), CHelicopterSprite::kExploding);
    EXPECT_EQ(g->airDestroyed[ENEMY_HELI_02], 1);
}
