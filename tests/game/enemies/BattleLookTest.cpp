// A busy moment of a battle put together from the real objects: the drawing
// order the game relies on (enemies over their shadows, bullets over ground
// units, pop-ups over the action), and a picture of it in both languages
// when SKYBOLT_LOOK_DIR names a folder.

#include <cstdlib>

#include "engine/render/SoftwareCanvas.h"
#include "game/enemies/CArmySprite.h"
#include "game/enemies/CEnemySprite.h"
#include "game/enemies/CHelicopterSprite.h"
#include "game/player/CItemSprite.h"
#include "game/player/CSuperBomb.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/CAssess.h"
#include "tests/game/enemies/EnemyFixture.h"

// Builds one crowded battle scene and checks it by drawing order and by pixels. buildMoment fills
// the layer with map, plane, aircraft, ground units and items, lets them act, then adds a kill and
// a bomb; the first two tests share it and differ in language and in the plane's protection. The
// last test builds a much smaller scene of its own and compares drawn colours. The plane is kept
// in a member, which each test resets at its end so that the fixture's teardown does not find it
// still held.
class BattleLookTest : public EnemyTest {
protected:
    // The plane under its shield, or (curtain) under the iron curtain.
    void buildMoment(bool curtain = false) {
        // The frames have to be loaded before a sprite can be made from one by name.
        engine::SpriteFrameCache::shared().addFramesWithFile("mylevel/MyLevel01.plist");
        for (float y : {400.f, 1200.f}) {
            auto map = engine::Sprite::createWithFrameName("LevelMap01.png");
            map->setPosition(240.f, y);
            layer->addChild(map, ZOrder::Map);
        }
        plane = addPlayer({240.f, 160.f}, true);
        plane->addItem(curtain ? ITEM_IRONCURTAIN : ITEM_SHIELDTAKEN);
        plane->addItem(ITEM_WINGMAN);
        plane->addItem(ITEM_SIDEBULLET);
        int i = 0;
        for (int attitude : {ATTITUDE_DOWN, ATTITUDE_DIAGONAL_LEFT, ATTITUDE_DIAGONAL_RIGHT, ATTITUDE_ARC_09, ATTITUDE_ARC_10}) {
            FLY_DATA d;
            d.attitude = attitude;
            // The counter moves on here, after x is worked out, so x runs 60, 150, 240, 330, 420
            // while the kinds below come out as 1, 2, 3, 0, 1.
            d.point = {60.f + float(i++) * 90.f, attitude == ATTITUDE_DOWN ? 760.f : 820.f};
            d.kind = i % 4;
            // The two arc flights replace the point from the row above with their own, lower down
            // and to either side.
            if (attitude == ATTITUDE_ARC_09) d.point = {120.f, 640.f};
            if (attitude == ATTITUDE_ARC_10) d.point = {360.f, 640.f};
            layer->addChild(CEnemySprite::createEnemy(ENEMY_KINDS(d.kind), d, WEAPON_REPEAT), ZOrder::Enemy);
        }
        FLY_DATA gun;
        gun.attitude = ATTITUDE_GUNSHIP;
        gun.point = {240.f, 780.f};
        gun.kind = ENEMY_GUNSHIP;
        layer->addChild(CEnemySprite::createEnemy(ENEMY_GUNSHIP, gun, WEAPON_REPEAT), ZOrder::Enemy);
        FLY_DATA mines;
        mines.attitude = ATTITUDE_MINELAYER;
        mines.point = {380.f, 560.f};
        mines.kind = ENEMY_MINELAYER;
        layer->addChild(CEnemySprite::createEnemy(ENEMY_MINELAYER, mines, WEAPON_MINES), ZOrder::Enemy);
        for (ENEMY_KINDS k : {ENEMY_HELI_01, ENEMY_HELI_02}) {
            FLY_DATA h;
            h.attitude = ATTITUDE_HELI;
            h.point = {k == ENEMY_HELI_01 ? 90.f : 400.f, 860.f};
            h.kind = k;
            layer->addChild(CHelicopterSprite::createHeli(k, h), ZOrder::Enemy);
        }
        for (int k = 0; k < 4; ++k) {
            LAND_DATA t;
            // Four units in a zigzag: x is 70, 180, 290, 400, y alternates between 560 and 650,
            // and the kinds are 0, 2, 4, 6.
            t.point = {70.f + float(k) * 110.f, 560.f + float(k % 2) * 90.f};
            t.kind = k * 2;
            layer->addChild(CArmySprite::createArmy(ARMY_KINDS(t.kind), t), ZOrder::Army);
        }
        for (ITEM_KINDS k : {ITEM_FIREBALL, ITEM_WINGMAN, ITEM_SUPERGUN}) {
            auto item = CItemSprite::createItem(k);
            item->setPosition(100.f + float(k) * 30.f, 420.f);
            layer->addChild(item, ZOrder::Item);
        }
        // Time for the enemies to come in and fire; the order test needs at least one enemy shot
        // on the layer.
        seconds(1.7f);
        // A kill with its pop-ups, and a bomb going off.
        for (const auto& e : ofClass<CEnemySprite>()) {
            // Only the first enemy that can be hit is killed, which is enough to bring up the
            // pop-ups and leaves the others flying.
            if (e->isCheck()) {
                e->underAttack(100000);
                break;
            }
        }
        auto bomb = CSuperBomb::createSuperBomb();
        layer->addChild(bomb, ZOrder::SuperBomb);
        // Stopped after joining the layer, so the bomb's flight is cancelled whether it began at
        // creation or on being added. It then stays where it is put.
        bomb->stopAllActions();
        bomb->setPosition(330.f, 300.f);
        frames(6);
    }
    void save(const char* name) {
        const char* dir = std::getenv("SKYBOLT_LOOK_DIR");
        // Without the folder the scene is still built and checked; only the picture is skipped.
        if (!dir) return;
        engine::SoftwareCanvas canvas;
        ASSERT_TRUE(canvas.valid());
        canvas.clear();
        engine::Director::shared().drawScene(canvas);
        EXPECT_TRUE(canvas.savePng(std::string(dir) + "/" + name));
    }
    std::shared_ptr<CPlayerSprite> plane;
};

TEST_F(BattleLookTest, EnemiesFlyOverTheirShadowsBulletsOverGroundUnitsPopUpsOnTop) {
    buildMoment();
    const auto tanks = ofClass<CArmySprite>();
    const auto shots = tagged(Tag::EnemyBullet);
    const auto popups = ofClass<CAssess>();
    // These stop the test early, since front() on an empty list is undefined and a loop over no
    // tanks would pass without checking anything.
    ASSERT_FALSE(tanks.empty());
    ASSERT_FALSE(shots.empty());
    ASSERT_FALSE(popups.empty());
    for (const auto& e : ofClass<CEnemySprite>()) {
        // An aircraft without a shadow at this moment is passed over.
        if (auto s = e->shadow()) { EXPECT_TRUE(engine::Node::isDrawnBefore(*s, *e)); }
    }
    for (const auto& h : ofClass<CHelicopterSprite>()) {
        if (auto s = h->shadow()) { EXPECT_TRUE(engine::Node::isDrawnBefore(*s, *h)); }
    }
    // One shot stands for all enemy shots here, as one pop-up does in the next check.
    for (const auto& t : tanks) EXPECT_TRUE(engine::Node::isDrawnBefore(*t, *shots.front()));
    for (const auto& e : ofClass<CEnemySprite>()) EXPECT_TRUE(engine::Node::isDrawnBefore(*e, *popups.front()));
    EXPECT_TRUE(engine::Node::isDrawnBefore(*shots.front(), *plane));
    save("battle-en.png");
    plane.reset();
}

TEST_F(BattleLookTest, TheSameMomentInChineseUnderTheIronCurtain) {
    // Set before the scene is built, so anything that picks its picture by language when created
    // already finds Chinese.
    engine::Device::setLanguage(engine::Language::Chinese);
    buildMoment(true);
    ASSERT_FALSE(ofClass<CAssess>().empty());
    save("battle-zh.png");
    plane.reset();
}

// The player's shadow lies on the ground: an enemy shot flying over it looks
// the same as with no plane at all, while the ground under it is darkened.
TEST_F(BattleLookTest, ShotsOverThePlayersShadowAreNotDarkened) {
    engine::SpriteFrameCache::shared().addFramesWithFile("mylevel/MyLevel01.plist");
    auto map = engine::Sprite::createWithFrameName("LevelMap01.png");
    map->setPosition(240.f, 400.f);
    layer->addChild(map, ZOrder::Map);
    plane = addPlayer({240.f, 300.f}, true);
    frames(1);
    const engine::Size ss = plane->shadow()->contentSize();
    // The middle is taken in the shadow's own space and converted, so it stays right however the
    // shadow is offset or scaled.
    const engine::Vec2 centre = plane->shadow()->convertToWorldSpace({ss.width / 2, ss.height / 2});
    BULLET_DATA still;
    // A shot with no speed stays over the shadow's centre.
    still.speed = 0.f;
    auto shot = CBullet::createBullet(Tag::EnemyBullet, still, BULLET_03);
    shot->setPosition(centre);
    layer->addChild(shot, ZOrder::EnemyBullet);
    // Draws the scene afresh without stepping the game, so two readings differ only by what the
    // test changed between them.
    const auto pixelAt = [&](engine::Vec2 at) {
        engine::SoftwareCanvas canvas;
        canvas.clear();
        engine::Director::shared().drawScene(canvas);
        // World y grows upwards and canvas rows grow downwards over a height of 800: y 300 is row
        // 500.
        return canvas.pixel(int(at.x), int(800.f - at.y));
    };
    const engine::Vec2 ground = centre + engine::Vec2{0.f, -12.f};  // shadow, no shot
    const engine::Color4B withPlane = pixelAt(centre), groundShaded = pixelAt(ground);
    // Hiding the plane must take its shadow away too, or the bare ground would read as dark as the
    // shaded ground.
    plane->setVisible(false);
    const engine::Color4B without = pixelAt(centre), groundBare = pixelAt(ground);
    EXPECT_NEAR(withPlane.r, without.r, 2);
    EXPECT_NEAR(withPlane.g, without.g, 2);
    EXPECT_NEAR(withPlane.b, without.b, 2);
    // This proves the shadow really is there; without it the equal shot colours above would mean
    // nothing. The three channels are summed, so bare ground at 300 needs shaded ground below 280.
    EXPECT_LT(groundShaded.r + groundShaded.g + groundShaded.b, groundBare.r + groundBare.g + groundBare.b - 20);
    plane.reset();
}
