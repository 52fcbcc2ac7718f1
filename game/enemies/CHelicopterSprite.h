#pragma once
// CHelicopterSprite: the enemy helicopter. It flies into the screen, turns to
// face the player and fires its salvos (three-bullet volleys, or homing
// rockets), then turns nose-up and leaves by the top. Touching it hurts the
// player on every frame of contact and leaves it unharmed; shot down it
// scores, explodes and may drop a pickup like every enemy.

#include <memory>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/projectiles/BulletData.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHittable.h"
#include "game/rules/HitFlash.h"
#include "game/state/ContentTables.h"
#include "game/state/EnemyKinds.h"
#include "game/state/LevelScripts.h"

class CHelicopterSprite : public engine::Node, public CHittable, public CDumpable {
public:
    enum State {
        kCreated = 0,
        kEntering = 1,  // entering, or about to turn to the player
        kTurned = 2,    // facing the player, about to fire
        kDone = 4,      // the last salvo is out
        kLeaving = 5,
        kExploding = 6,
        kFinished = 7,  // removed on the next frame
    };
    static constexpr engine::Size kSize{38.f, 96.f};
    static constexpr int kContactDamage = 1000;  // on top of the attack, per frame of contact

    static std::shared_ptr<CHelicopterSprite> createHeli(ENEMY_KINDS kind, FLY_DATA data);
    void createHeliSprite(ENEMY_KINDS kind);

    void onEnter() override;
    void onExit() override;
    void nextAction();
    void fireBullet();
    void update(float dt) override { UpdateEnemy(dt); }
    void UpdateEnemy(float dt);
    void boundPlayer();

    bool isCheck() const override { return state_ < kExploding && isInScene(); }
    bool isInScene() const;
    engine::Rect getCurBoundbox() const override { return boundingBox(); }
    void underAttack(int damage) override;
    void createHeliShadow();
    void runHeliEffect();
    void removeHeliSelf();

    // ---- read-outs (tests, dump) ----
    int state() const { return state_; }
    int hp() const { return data_.hp; }
    int attack() const { return data_.attack; }
    int kind() const { return data_.kind; }
    int salvoCount() const { return salvo_; }
    bool isColorNormal() const { return flash_.isNormal(); }
    std::shared_ptr<engine::Sprite> body() const { return body_.lock(); }
    std::shared_ptr<engine::Sprite> propeller() const { return propeller_.lock(); }
    std::shared_ptr<engine::Sprite> shadow() const { return shadow_.lock(); }
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    void runThen(engine::FiniteTimeActionPtr step);  // step, then nextAction
    void tintBody(engine::Color3B c);

    engine::Size win_;
    ENEMY_DATA data_;
    // The node's own children, held weakly like every reference kept across frames.
    std::weak_ptr<engine::Sprite> body_;
    std::weak_ptr<engine::Sprite> propeller_;  // a child of the body
    std::weak_ptr<engine::Sprite> effect_;
    int state_ = kCreated;
    std::weak_ptr<engine::Sprite> shadow_;  // on the parent
    float volleyGap_ = 0.25f;
    int attitude_ = 0;  // carried, unused: the helicopter's moves are its own
    engine::Vec2 startPoint_;
    float time_ = 0.f;
    int flyKind_ = 0;
    int salvo_ = 0;
    BULLET_DATA volley_;
    HitFlash flash_;
};
