// Enemy aircraft: numbers per level, hits and the flash, death and its score,
// the weapons (single shot, fan, repeat, mines), paths and arcs, ramming.

#include <cmath>

#include "game/enemies/CEnemySprite.h"
#include "game/player/CItemSprite.h"
#include "game/rules/CAssess.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

// Takes enemy aircraft from creation to removal and checks their numbers, hits, weapons, paths and
// drops. fly() fills the start record, and spawn() or holding() turns it into a plane on the
// layer; the tests then run frames and read the plane, its bullets and the shared counters in g.
// The level has to be set in g before a plane is created, because its numbers are fixed at that
// moment. The kind defaults to ENEMY_FIGHTER_01, so a test of another kind passes it both here and
// to spawn().
FLY_DATA fly(int attitude, engine::Vec2 at, int kind = ENEMY_FIGHTER_01) {
    FLY_DATA d;
    d.attitude = attitude;
    d.point = at;
    d.kind = kind;
    return d;
}

}  // namespace

class EnemySpriteTest : public EnemyTest {
protected:
    // The layer order is a parameter because mines are placed among the enemy bullets and not
    // among the planes.
    std::shared_ptr<CEnemySprite> spawn(ENEMY_KINDS kind, FLY_DATA d, ENEMY_WEAPON w, int z = ZOrder::Enemy) {
        auto e = CEnemySprite::createEnemy(kind, d, w);
        layer->addChild(e, z);
        return e;
    }
    // A fighter that does not move and by default does not shoot, so hits, drops and ramming
    // happen at known coordinates.
    std::shared_ptr<CEnemySprite> holding(engine::Vec2 at = {240.f, 500.f}, ENEMY_WEAPON w = WEAPON_NONE) {
        return spawn(ENEMY_FIGHTER_01, fly(ATTITUDE_HOLD, at), w);
    }
};

TEST_F(EnemySpriteTest, HitPointsAndAttackGrowWithTheLevel) {
    struct Case {
        int level;
        ENEMY_KINDS kind;
        int hp, attack;
    };
    // From level 1 to level 3 the fighter gains 8 hit points and 4 attack: 10 becomes 18 and 13
    // becomes 17. The ramming test has the value between, 15 at level 2.
    for (const Case c : {Case{1, ENEMY_FIGHTER_01, 10, 13}, Case{3, ENEMY_FIGHTER_01, 18, 17},
                         Case{3, ENEMY_MINELAYER, 210, 17}, Case{8, ENEMY_GUNSHIP, 960, 41}, Case{2, ENEMY_MINE, 79, 22}}) {
        g->levelNumber = c.level;
        auto e = CEnemySprite::createEnemy(c.kind, fly(ATTITUDE_HOLD, {240.f, 400.f}, c.kind), WEAPON_NONE);
        EXPECT_EQ(e->hp(), c.hp) << "level " << c.level << " kind " << c.kind;
        EXPECT_EQ(e->attack(), c.attack) << "level " << c.level << " kind " << c.kind;
        EXPECT_EQ(e->contentSize(), CEnemySprite::kSize);
        EXPECT_EQ(e->tag(), Tag::Enemy);
    }
}

TEST_F(EnemySpriteTest, ZeroHitPointsSurviveAndTheNextHitKillsWithScoreAndPopUps) {
    g->lastDropTime = 0.f;  // a drop may come
    auto e = holding();
    frames(1);
    ASSERT_TRUE(e->shadow());
    // Ten is the fighter's whole stock of hit points. Reaching exactly 0 does not kill; it takes
    // one more hit, however small.
    e->underAttack(10);
    EXPECT_EQ(e->hp(), 0);
    EXPECT_EQ(e->lifeState(), CEnemySprite::kFlying);
    EXPECT_TRUE(e->isCheck());
    EXPECT_EQ(g->score, 0);

    e->underAttack(1);
    EXPECT_EQ(e->lifeState(), CEnemySprite::kExploding);
    EXPECT_FALSE(e->isCheck());
    EXPECT_EQ(g->score, 50);
    EXPECT_EQ(g->airDestroyed[ENEMY_FIGHTER_01], 1);
    EXPECT_FALSE(e->shadow()) << "the shadow goes with the plane";
    const auto popups = ofClass<CAssess>();
    ASSERT_EQ(popups.size(), 2u);
    // The first pop-up may be of kind 0 or 1, so only the limit is checked. The second goes with
    // the score: kind 2 for these 50 points, kind 3 for the 100 points of a tank or helicopter.
    EXPECT_LE(popups[0]->kind(), 1);
    EXPECT_EQ(popups[1]->kind(), 2);
    EXPECT_EQ(popups[1]->position().y - popups[0]->position().y, CEnemySprite::kSize.height / 2);

    e->underAttack(100);  // hits during the explosion change nothing
    EXPECT_EQ(g->score, 50);
    EXPECT_EQ(g->airDestroyed[ENEMY_FIGHTER_01], 1);

    seconds(1.5f);
    EXPECT_FALSE(e->parent()) << "removed after its explosion";
    // The drop is left to chance, so both results pass. What must hold is that the drop time was
    // set exactly when an item lies on the layer. The comparison needs a battleClock that stands
    // still while seconds() runs.
    EXPECT_EQ(g->lastDropTime == g->battleClock, !ofClass<CItemSprite>().empty());
}

TEST_F(EnemySpriteTest, ASecondHitDuringTheFlashDoesNotSaveRedAsTheColour) {
    auto e = holding();
    // Taken before the first hit, as the colour that must come back.
    const engine::Color3B normal = e->frames().front()->color();
    e->underAttack(3);
    EXPECT_EQ(e->frames().front()->color(), engine::Color3B::red());
    frames(3);
    // Lands while the frames are still red. If this hit saved the current colour as the normal
    // one, the plane would stay red after the flash.
    e->underAttack(3);
    EXPECT_EQ(e->hp(), 4);
    // Seven frames after the first hit are 0.117 s, but only four, 0.067 s, after the second. The
    // colour must be back already, so the second hit does not prolong the flash.
    frames(4);  // 7 frames: past 0.1 s after the first hit
    EXPECT_TRUE(e->isColorNormal());
    for (const auto& f : e->frames()) EXPECT_EQ(f->color(), normal);
}

TEST_F(EnemySpriteTest, ASinglePlaneFiresAtMostOnceOnItsFirstFrameSixTimesInTen) {
    addPlayer({240.f, 100.f});
    constexpr int kPlanes = 400;
    // Ten columns 40 points apart and forty rows one point apart, from y 450 to 489. All of them
    // are above the player, so each aimed shot must point down.
    for (int i = 0; i < kPlanes; ++i) holding({40.f + float(i % 10) * 40.f, 450.f + float(i / 10)}, WEAPON_SINGLE);
    int shots = 0, late = 0;
    framesCollecting(60 * 8, Tag::EnemyBullet, [&](CBullet& b, int frame) {
        ++shots;
        if (frame > 1) ++late;
        EXPECT_EQ(b.kind(), BULLET_04);
        EXPECT_EQ(b.mode(), 2);
        EXPECT_FLOAT_EQ(b.speed(), 250.f);
        EXPECT_LT(b.direction().y, 0.f) << "aimed down at the plane";
    });
    EXPECT_EQ(late, 0);
    // Six in ten of 400 planes is 240 shots. The limits are 216 and 264, about two and a half
    // standard deviations of 9.8 to either side.
    EXPECT_GT(shots, kPlanes * 0.54);
    EXPECT_LT(shots, kPlanes * 0.66);
}

TEST_F(EnemySpriteTest, FanAndRepeatWeapons) {
    addPlayer({240.f, 100.f});
    g->levelNumber = 2;
    auto fan = holding({240.f, 600.f}, WEAPON_FAN);
    std::vector<engine::Vec2> dirs;
    std::vector<int> damage;
    framesCollecting(60 * 6, Tag::EnemyBullet, [&](CBullet& b, int) {
        dirs.push_back(b.direction());
        damage.push_back(b.damage());
    });
    ASSERT_EQ(dirs.size(), 10u) << "one fan, once";
    // The outer bullets have sideways parts of -0.8 and 0.64 against a vertical part of 1, then
    // are scaled to length 1: 0.8 squared plus 1 gives 1.64, and 0.64 squared plus 1 gives 1.4096.
    // Ten bullets at steps of 0.16 lead from one to the other, so the fan is not symmetrical.
    EXPECT_NEAR(dirs.front().x, -0.8f / std::sqrt(1.64f), 1e-4);
    EXPECT_NEAR(dirs.back().x, 0.64f / std::sqrt(1.4096f), 1e-4);
    // The level adds 2 to the base of 13 when the plane is created and 2 more when it fires, 17 in
    // all. Ramming uses the 15 from creation.
    EXPECT_EQ(damage.front(), 13 + 2 + 2) << "attack raised twice for the level";
    // Takes the first plane off the layer before the gunship's bullets are collected.
    fan->removeFromParent();

    auto gunship = spawn(ENEMY_GUNSHIP, fly(ATTITUDE_GUNSHIP, {240.f, 900.f}, ENEMY_GUNSHIP), WEAPON_REPEAT);
    EXPECT_FLOAT_EQ(gunship->scale(), 1.5f);
    std::vector<int> at;
    framesCollecting(60 * 2, Tag::EnemyBullet, [&](CBullet& b, int frame) {
        EXPECT_EQ(b.kind(), BULLET_10);
        at.push_back(frame);
    });
    ASSERT_GE(at.size(), 3u);
    EXPECT_EQ(at[0], 1) << "first tick on the first frame";
    // 0.8 s is 48 frames. The timer can only fire on a whole frame, so 48 to 50 are accepted.
    EXPECT_NEAR(at[1] - at[0], 49, 1) << "then every 0.8 s";
}

TEST_F(EnemySpriteTest, TheMineLayerDropsNineMinesAtItsThresholds) {
    auto layerPlane = spawn(ENEMY_MINELAYER, fly(ATTITUDE_MINELAYER, {530.f, 600.f}, ENEMY_MINELAYER), WEAPON_MINES);
    std::vector<float> dropX;
    int seenMines = 0;
    // The limit of 16 s ends the loop even if the plane never leaves.
    for (int i = 0; i < 60 * 16 && layerPlane->parent(); ++i) {
        // Read before the step, so a recorded drop position is the one the plane had just before
        // the mine appeared. This is why the limits below are not centred on the threshold.
        const float x = layerPlane->position().x;
        frames(1);
        const int mines = layerPlane->shotCount();
        // Two mines in one frame would give a single entry in dropX and shift all later ones
        // against their thresholds.
        ASSERT_LE(mines - seenMines, 1) << "one per frame at most";
        if (mines > seenMines) dropX.push_back(x);
        seenMines = mines;
    }
    ASSERT_EQ(dropX.size(), 9u);
    for (int n = 0; n < 9; ++n) {
        // The plane comes in from the right, so the thresholds fall as n grows: 432 for the first
        // mine, 384 for the second, down to 48 for the ninth.
        const float threshold = float(9 - n) * 48.f;
        EXPECT_LT(dropX[std::size_t(n)], threshold + 1.f) << n;
        EXPECT_GT(dropX[std::size_t(n)], threshold - 2.f) << n;
    }
    // The array is zero throughout, so creating the mine layer itself through createEnemy() does
    // not count as an appearance either.
    EXPECT_EQ(g->airAppeared, (std::array<int, 8>{})) << "mines are not counted as appeared";
}

TEST_F(EnemySpriteTest, AMineIsAnEnemyOnTheBulletLayerWorthFiftyWithoutStatistics) {
    FLY_DATA d = fly(ATTITUDE_MINE, {200.f, 500.f}, ENEMY_MINE);
    auto mine = spawn(ENEMY_MINE, d, WEAPON_NONE, ZOrder::EnemyBullet);
    frames(1);
    EXPECT_EQ(mine->shadow()->frameName(), "Shadow_Mine.png");
    EXPECT_GT(mine->frames()[std::size_t(mine->currentFrame())]->numberOfRunningActions(), 0u) << "it spins";
    // A copy made before the kill. A mine gives score but must leave each of these counters as it
    // was.
    const auto destroyed = g->airDestroyed;
    mine->underAttack(1000);
    EXPECT_EQ(g->score, 50);
    EXPECT_EQ(g->airDestroyed, destroyed);
}

TEST_F(EnemySpriteTest, APlaneThatLeavesAlongItsPathGoesWithoutScoreDropOrPopUp) {
    // With the last drop this far back a drop would be allowed, so the empty item list at the end
    // is due to the plane leaving and not to the quiet time.
    g->lastDropTime = 0.f;
    auto e = spawn(ENEMY_FIGHTER_02, fly(ATTITUDE_DOWN, {200.f, 900.f}, ENEMY_FIGHTER_02), WEAPON_NONE);
    frames(1);
    ASSERT_TRUE(e->shadow());
    // A weak pointer, so the test does not keep the shadow alive. The test still holds the plane,
    // so the plane too must have let go of its shadow for lock() to come back empty.
    std::weak_ptr<engine::Sprite> shadow = e->shadow();
    seconds(3.1f);
    EXPECT_FALSE(e->parent());
    EXPECT_FALSE(shadow.lock()) << "its shadow leaves with it";
    EXPECT_EQ(g->score, 0);
    EXPECT_TRUE(ofClass<CAssess>().empty());
    EXPECT_TRUE(ofClass<CItemSprite>().empty());
}

TEST_F(EnemySpriteTest, HoldAttitudesStayPut) {
    for (int a : {ATTITUDE_HOLD, ATTITUDE_HELI}) {
        auto e = spawn(ENEMY_FIGHTER_03, fly(a, {123.f, 456.f}, ENEMY_FIGHTER_03), WEAPON_NONE);
        seconds(5.f);
        // Compared exactly: a holding plane must not drift at all, not even by rounding.
        EXPECT_EQ(e->position(), (engine::Vec2{123.f, 456.f}));
        EXPECT_EQ(e->lifeState(), CEnemySprite::kFlying);
        e->removeFromParent();
    }
}

TEST_F(EnemySpriteTest, ArcsTurnAboutTheirStartPoint) {
    // ATTITUDE_ARC_05 from (-100, 365): the body starts at (-100, 701), passes
    // (236, 365) half-way and ends at (-100, 29), turning clockwise.
    auto e = spawn(ENEMY_FIGHTER_01, fly(ATTITUDE_ARC_05, {-100.f, 365.f}), WEAPON_NONE);
    // The body circles at a distance from its start point, so its place is read from the middle of
    // the bounding box.
    auto centre = [&] {
        const engine::Rect b = e->boundingBox();
        return engine::Vec2{b.midX(), b.midY()};
    };
    EXPECT_NEAR(centre().x, -100.f, 0.5f);
    EXPECT_NEAR(centre().y, 701.f, 0.5f);
    // Half of a turn that takes 180 frames. On a radius of 336 the body covers about 5.9 points a
    // frame, so a tolerance of 6 allows for one frame of timing.
    frames(90);
    EXPECT_NEAR(centre().x, 236.f, 6.f);
    EXPECT_NEAR(centre().y, 365.f, 6.f);
    frames(90);
    EXPECT_NEAR(centre().x, -100.f, 6.f);
    EXPECT_NEAR(centre().y, 29.f, 6.f);

    struct Arc {
        int attitude;
        float radius, turn;
        int bank;
    };
    // The bank follows the turn: a positive turn banks below the middle frame and a negative one
    // above it, by 3 frames for a half turn and 2 for a quarter.
    for (const Arc a : {Arc{5, 336, 180, -3}, Arc{6, 336, -180, 3}, Arc{7, 336, -180, 3}, Arc{8, 336, 180, -3},
                        Arc{9, 168, -180, 3}, Arc{10, 168, 180, -3}, Arc{11, 504, 90, -2}, Arc{12, 504, -90, 2},
                        Arc{13, 420, -90, 2}, Arc{14, 420, 90, -2}}) {
        auto arc = spawn(ENEMY_FIGHTER_01, fly(a.attitude, {240.f, 400.f}), WEAPON_NONE);
        const engine::Rect b = arc->boundingBox();
        EXPECT_NEAR(engine::Vec2(b.midX(), b.midY()).distance({240.f, 400.f}), a.radius, 0.5f) << a.attitude;
        EXPECT_EQ(arc->currentFrame(), int(arc->frames().size() / 2) + a.bank) << a.attitude;
        const float start = arc->rotation();
        // Longer than the whole turn. The rotation can still be read afterwards, because the test
        // holds the plane after the layer has dropped it.
        frames(200);
        EXPECT_NEAR(arc->rotation() - start, a.turn, 0.01f) << a.attitude;
        EXPECT_FALSE(arc->parent()) << "gone at the end of its turn";
        arc->removeFromParent();
    }
}

TEST_F(EnemySpriteTest, RammingHurtsThePlaneAndScoresAsAKill) {
    auto plane = addPlayer<RecordingPlayer>({240.f, 300.f});
    // Set before the plane is created, so that its attack is 13 + 2 = 15.
    g->levelNumber = 2;
    auto e = holding({240.f, 320.f});
    frames(1);
    ASSERT_EQ(plane->hits.size(), 1u);
    EXPECT_EQ(plane->hits[0], 15) << "the attack as raised at creation, without the firing increase";
    EXPECT_EQ(e->lifeState(), CEnemySprite::kExploding);
    EXPECT_EQ(g->score, 50);
    EXPECT_EQ(g->airDestroyed[ENEMY_FIGHTER_01], 1);
    const auto popups = ofClass<CAssess>();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0]->position(), (engine::Vec2{240.f, 320.f})) << "at the plane's position";
    frames(1);
    EXPECT_EQ(plane->hits.size(), 1u) << "one ram";
}

TEST_F(EnemySpriteTest, DropsNeedMoreThanFiveWholeSecondsSinceTheLast) {
    g->lastDropTime = g->battleClock - 5.9f;  // 5 whole seconds: not enough
    // Thirty kills, so that a drop wrongly allowed would hardly be missed by chance. The 5.9 s
    // count as 5 whole seconds.
    for (int i = 0; i < 30; ++i) holding({20.f + float(i) * 15.f, 400.f})->underAttack(1000);
    seconds(1.f);
    EXPECT_TRUE(ofClass<CItemSprite>().empty());

    // Six whole seconds is the first value that permits a drop. The first item sets lastDropTime
    // to the present clock, which blocks the other kills of this batch.
    g->lastDropTime = g->battleClock - 6.f;
    for (int i = 0; i < 30; ++i) holding({20.f + float(i) * 15.f, 400.f})->underAttack(1000);
    seconds(1.f);
    EXPECT_EQ(ofClass<CItemSprite>().size(), 1u) << "the first drop restarts the quiet time";
    EXPECT_EQ(g->lastDropTime, g->battleClock);
}
