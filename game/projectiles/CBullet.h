#pragma once
// CBullet: every projectile of the battle, the player's and the enemy's. It
// moves by its motion mode (straight, spinning, homing rocket, thunder ball,
// sine wave, crescent drift), keeps a homing target, hits at most one object
// per frame through the hit contract (a boss only the one bulletBossKind in
// LevelRules names) and removes itself after a hit or once it is beyond the
// screen's edge. The tag says whose it is.

#include <memory>

#include "engine/core/Sprite.h"
#include "game/projectiles/BulletData.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHittable.h"

class CBullet : public engine::Sprite, public CHittable, public CDumpable {
public:
    enum State { kNew = 0, kFlying = 1, kExploding = 2, kRemoved = 3 };
    static constexpr int kRocketHitPoints = 30;

    // A bullet of `kind` (picture and set-up) with the data's motion, tagged
    // Tag::PlayerBullet or Tag::EnemyBullet; the caller places it and adds it
    // to the battle layer.
    static std::shared_ptr<CBullet> createBullet(int tag, BULLET_DATA data, BULLET_KINDS kind);

    void UpdateBullet(float dt);
    void moveBulletLogic(float dt);
    void checkBulletTarget();
    void fighterLogic();
    // Hittable while new or flying; only enemy rockets are ever shot at.
    bool isCheck() const override { return state_ == kNew || state_ == kFlying; }
    bool shootableAsEnemyShot() const override { return data_.mode == BULLET_TRACKROCKET; }
    engine::Rect getCurBoundbox() const override { return boundingBox(); }
    // A player bullet hitting an enemy rocket.
    void underAttack(int damage) override;
    void runBulletEffect();
    void selfRemove() { state_ = kRemoved; }

    void update(float dt) override { UpdateBullet(dt); }
    void onEnter() override { startPosition_ = position(); }
    void dumpState(skybolt::JsonWriter& out) const override;

    int kind() const { return kind_; }
    int mode() const { return data_.mode; }
    float speed() const { return data_.speed; }
    engine::Vec2 direction() const { return data_.direction; }
    int damage() const { return data_.damage; }
    float amplitude() const { return data_.amplitude; }
    int state() const { return state_; }
    int hitPoints() const { return hp_; }
    float age() const { return age_; }
    bool isPlayerBullet() const;
    // The homing target while it is still on the battle layer, else null.
    std::shared_ptr<engine::Node> target() const;
    int targetTag() const { return targetTag_; }

private:
    void createBulletSprite(BULLET_KINDS kind);
    void createBulletAnimated(BULLET_KINDS kind);  // kinds 4-8: the looping series
    void createBulletFireBall(BULLET_KINDS kind);
    void createBulletTrackRocket(BULLET_KINDS kind);
    void createBulletSuperGun(BULLET_KINDS kind);
    void createBulletLaser(BULLET_KINDS kind);
    void createBulletThunderBall(BULLET_KINDS kind);
    void createBulletSinBall(BULLET_KINDS kind);
    void createBulletCrescent(BULLET_KINDS kind);

    void paintSide();
    bool targetStillValid() const;
    void homeRocket(float dt, engine::Node& target);
    void homeThunderBall(float dt, engine::Node& target);
    void hitAsPlayerBullet(engine::Node& layer);
    void hitAsEnemyBullet(engine::Node& layer);

    BULLET_DATA data_;
    int kind_ = BULLET_01;
    int state_ = kNew;
    std::weak_ptr<engine::Node> target_;
    int targetTag_ = 0;
    float rotationSnapshot_ = 0.f;
    float homingTime_ = 0.f;
    float turnRate_ = 0.f;
    int levelNumber_ = 0;
    float age_ = 0.f;
    engine::Vec2 startPosition_;
    int hp_ = kRocketHitPoints;
    std::weak_ptr<engine::Sprite> effect_;  // enemy rockets' explosion holder
};
