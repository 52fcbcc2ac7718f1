// Where the player is, asked one way by every object: the battle layer's
// plane, also while it explodes (bosses still aim at it, no enemy bullet
// hits or homes on it), none once it is off the layer, and none on a layer
// that is no battle field.

#include <gtest/gtest.h>

#include "engine/core/Layer.h"
#include "game/bosses/BossRules.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/BattleTags.h"
#include "game/rules/CBattleField.h"
#include "tests/game/player/PlayerFieldFixture.h"

namespace {

class BattlePlayerTest : public PlayerFieldTest {
protected:
    std::shared_ptr<CBullet> enemyShot(engine::Node& layer, BULLET_KINDS kind, engine::Vec2 at) {
        BULLET_DATA d;
        d.mode = kind;
        d.speed = 0.f;
        d.damage = 20;
        auto b = CBullet::createBullet(Tag::EnemyBullet, d, kind);
        b->setPosition(at);
        layer.addChild(b, ZOrder::EnemyBullet);
        return b;
    }
};

TEST_F(BattlePlayerTest, AnExplodingPlaneIsStillTheBattlesPlaneButNoEnemyBulletTakesIt) {
    auto p = activePlayer();
    p->underAttack(100000);
    ASSERT_EQ(p->state(), CPlayerSprite::kExploding);
    auto onIt = enemyShot(*layer_, BULLET_01, p->position());
    auto rocket = enemyShot(*layer_, BULLET_TRACKROCKET, {240.f, 600.f});

    EXPECT_EQ(layerPlayer(*layer_), p);
    EXPECT_EQ(battlePlayer(*onIt), p);
    ASSERT_TRUE(playerPosition(*layer_));
    EXPECT_EQ(*playerPosition(*layer_), p->position()) << "bosses aim at the wreck";

    frames(1);
    EXPECT_EQ(onIt->state(), CBullet::kFlying) << "a shot lying on the wreck does not hit it";
    EXPECT_EQ(rocket->target(), nullptr) << "a rocket does not home on the wreck";

    ASSERT_TRUE([&] {
        for (int i = 0; i < 300 && p->state() != CPlayerSprite::kRemoved; ++i) frames(1);
        return p->state() == CPlayerSprite::kRemoved;
    }());
    EXPECT_EQ(layerPlayer(*layer_), p) << "until the battle takes it off the layer";

    p->removeFromParent();
    EXPECT_EQ(layerPlayer(*layer_), nullptr);
    EXPECT_EQ(battlePlayer(*onIt), nullptr);
    EXPECT_FALSE(playerPosition(*layer_));
}

TEST_F(BattlePlayerTest, ALayerThatIsNoBattleFieldHasNoPlayer) {
    auto plain = engine::Layer::create();
    scene_->addChild(plain);
    auto p = CPlayerSprite::createPlayer(PLAYER_PLANE_01);
    plain->addChild(p, ZOrder::Player);
    p->stopAllActions();
    p->setPosition(240.f, 300.f);
    p->activatePlayer();
    auto shot = enemyShot(*plain, BULLET_01, p->position());

    EXPECT_EQ(layerPlayer(*plain), nullptr);
    EXPECT_FALSE(playerPosition(*plain));
    frames(1);
    EXPECT_EQ(p->hp(), p->fullHp());
    EXPECT_EQ(shot->state(), CBullet::kFlying);
}

}  // namespace
