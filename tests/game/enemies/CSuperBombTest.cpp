// The super bomb: its rise, the damage to every enemy, the enemy bullets
// wiped out, what it leaves alone, and the boss and drone rules.

#include "game/enemies/CArmySprite.h"
#include "game/enemies/CEnemySprite.h"
#include "game/enemies/CHelicopterSprite.h"
#include "game/player/CItemSprite.h"
#include "game/player/CSuperBomb.h"
#include "game/rules/CBossIdentity.h"
#include "game/rules/CHittable.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

// Anything hittable that only adds up its damage; a boss says which one it is.
class DamageSink : public engine::Node, public CHittable, public CBossIdentity {
public:
    // The defaults serve targets that are not bosses, for which neither the boss kind nor the box
    // plays a part.
    explicit DamageSink(BOSS_KINDS boss = BOSS_02, engine::Rect box = {}) : boss_(boss), box_(box) {}
    bool isCheck() const override { return check; }
    engine::Rect getCurBoundbox() const override { return box_; }
    // Only adds up, with no hit points and no death, so the hits of several bombs can be counted
    // on one target.
    void underAttack(int damage) override { taken += damage; }
    BOSS_KINDS bossKind() const override { return boss_; }
    int taken = 0;
    bool check = true;

private:
    BOSS_KINDS boss_;
    engine::Rect box_;
};

}  // namespace

// Sets up targets and bombs for the tests below. sink() adds a DamageSink under a chosen tag,
// which is what makes the bomb treat it as an enemy, a boss or a drone. explodeAt() skips the rise
// and sets the bomb off at a given point. Its damage is done before the call returns, so the tests
// read the result without running a frame.
class SuperBombTest : public EnemyTest {
protected:
    // All sinks share one layer order whatever they stand for; the tag alone tells them apart.
    std::shared_ptr<DamageSink> sink(int tag, BOSS_KINDS boss = BOSS_02, engine::Rect box = {}) {
        auto s = std::make_shared<DamageSink>(boss, box);
        layer->addChild(s, ZOrder::Boss, tag);
        return s;
    }
    // A bomb that explodes at `at` now.
    std::shared_ptr<CSuperBomb> explodeAt(engine::Vec2 at) {
        auto bomb = CSuperBomb::createSuperBomb();
        layer->addChild(bomb, ZOrder::SuperBomb);
        // Ends the rise before the position is set. Otherwise it would go on moving the bomb and
        // could set it off a second time.
        bomb->stopAllActions();
        bomb->setPosition(at);
        bomb->runBomb();
        return bomb;
    }
};

TEST_F(SuperBombTest, ItRisesToARandomPointExplodesAndGoes) {
    auto bomb = CSuperBomb::createSuperBomb();
    layer->addChild(bomb, ZOrder::SuperBomb);
    EXPECT_FLOAT_EQ(bomb->position().y, -400.f);
    // The target point is random, so only its limits are checked: x from 60 up to but not
    // including 420, and y from 100 to 700 in the same way.
    EXPECT_GE(bomb->position().x, 60.f);
    EXPECT_LT(bomb->position().x, 420.f);
    seconds(0.55f);
    EXPECT_TRUE(bomb->hasExploded());
    EXPECT_GE(bomb->position().y, 100.f);
    EXPECT_LT(bomb->position().y, 700.f);
    EXPECT_TRUE(layer->grid()) << "the battle layer shakes";
    // 1.4 s after the launch the bomb must have taken itself off the layer.
    seconds(0.85f);
    EXPECT_FALSE(bomb->parent());
}

TEST_F(SuperBombTest, TenBombsHitEveryEnemyTenTimesAndWipeOutEnemyBullets) {
    auto fighter = sink(Tag::Enemy), tank = sink(Tag::Army), heli = sink(Tag::Helicopter);
    fighter->check = tank->check = heli->check = false;  // no test of position or state
    auto enemyShot = CBullet::createBullet(Tag::EnemyBullet, BULLET_DATA{}, BULLET_04);
    auto ownShot = CBullet::createBullet(Tag::PlayerBullet, BULLET_DATA{}, BULLET_01);
    layer->addChild(enemyShot, ZOrder::EnemyBullet);
    layer->addChild(ownShot, ZOrder::PlayerBullet);
    auto item = CItemSprite::createItem(ITEM_HP);
    layer->addChild(item, ZOrder::Item);
    // No frame runs between the bombs, so all ten are on the layer together. Each gives 1000 to
    // each target, 10000 in total, and the later ones also meet the bullet that the first has
    // already marked as removed.
    for (int i = 0; i < 10; ++i) explodeAt({240.f, 400.f});
    EXPECT_EQ(fighter->taken, 10000);
    EXPECT_EQ(tank->taken, 10000);
    EXPECT_EQ(heli->taken, 10000);
    EXPECT_EQ(enemyShot->state(), CBullet::kRemoved);
    EXPECT_NE(ownShot->state(), CBullet::kRemoved);
    EXPECT_EQ(item->state(), CItemSprite::kActive);
}

TEST_F(SuperBombTest, RealEnemiesDieUnderOneBomb) {
    FLY_DATA air;
    air.attitude = ATTITUDE_HOLD;
    air.point = {100.f, 500.f};
    air.kind = ENEMY_GUNSHIP;
    auto gunship = CEnemySprite::createEnemy(ENEMY_GUNSHIP, air, WEAPON_NONE);
    // The record is reused, so its kind must be changed before the helicopter is made from it.
    air.kind = ENEMY_HELI_01;
    auto heli = CHelicopterSprite::createHeli(ENEMY_HELI_01, air);
    LAND_DATA land;
    land.point = {300.f, 1200.f};  // off the screen: hit all the same
    land.kind = ARMY_TANK_03;
    // This kind starts with its hatch closed, when bullets cannot hit it. The bomb does not ask
    // isCheck() for ground units, so it is destroyed all the same.
    auto tank = CArmySprite::createArmy(ARMY_TANK_03, land);
    layer->addChild(gunship, ZOrder::Enemy);
    layer->addChild(heli, ZOrder::Enemy);
    layer->addChild(tank, ZOrder::Army);
    explodeAt({240.f, 400.f});
    EXPECT_EQ(gunship->lifeState(), CEnemySprite::kExploding);
    EXPECT_EQ(heli->state(), CHelicopterSprite::kExploding);
    EXPECT_EQ(tank->state(), CArmySprite::kDestroyed);
    // 130 for the gunship, 100 for the helicopter and 100 for the tank.
    EXPECT_EQ(g->score, 130 + 100 + 100);
}

TEST_F(SuperBombTest, ABossIsHitOnlyUnderTheBlastInItsOwnLevelTwoToSeven) {
    // Covers x 200 to 300 and y 500 to 550 with the edges included: a blast at x 300 hits, one at
    // 300.5 misses.
    const engine::Rect box{200.f, 500.f, 100.f, 50.f};
    struct Case {
        int level;
        BOSS_KINDS boss;
        engine::Vec2 at;
        bool check;
        int taken;
    };
    for (const Case c : {Case{2, BOSS_02, {200.f, 500.f}, true, 1000},  // the corner is on the box
                         Case{2, BOSS_02, {300.f, 550.f}, true, 1000},  // so is the far corner
                         Case{2, BOSS_02, {300.5f, 550.f}, true, 0},
                         Case{2, BOSS_02, {250.f, 520.f}, false, 0},    // not hittable now
                         Case{3, BOSS_02, {250.f, 520.f}, true, 0},     // another level's boss class
                         Case{7, BOSS_07, {250.f, 520.f}, true, 1000},
                         Case{1, BOSS_01, {250.f, 520.f}, true, 0},
                         Case{8, BOSS_02, {250.f, 520.f}, true, 0}}) {  // never in the endless level
        g->levelNumber = c.level;
        // Makes the boss of the last case the one chosen for the endless level, so that its 0
        // comes from the level and not from a boss that does not match.
        g->endlessBoss = BOSS_02;
        auto boss = sink(Tag::Boss, c.boss, box);
        boss->check = c.check;
        explodeAt(c.at);
        EXPECT_EQ(boss->taken, c.taken) << "level " << c.level << " at " << c.at.x << "," << c.at.y;
        // Removed so that the next bomb meets only the boss of its own case.
        boss->removeFromParent();
    }
}

TEST_F(SuperBombTest, DronesAreHitWhereverTheyAreInTheLastLevelOnly) {
    for (int level : {6, 7}) {
        g->levelNumber = level;
        // A box of one point in the corner, far from the blast at (400, 700), so a hit in level 7
        // shows that distance does not count. The same drone in level 6 takes nothing.
        auto drone = sink(Tag::Drone, BOSS_07, {0.f, 0.f, 1.f, 1.f});
        explodeAt({400.f, 700.f});
        EXPECT_EQ(drone->taken, level == 7 ? 1000 : 0) << level;
        drone->removeFromParent();
    }
}
