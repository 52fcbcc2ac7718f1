#pragma once
// CBossThree: a wide armoured barge of four hulls, fought one hull at a time.
// Fans from the prow while patrolling, then a six-way stream from the left
// sponson and an eight-step sweep from the right, with rockets each way.

#include <memory>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/bosses/BossEscorts.h"
#include "game/projectiles/BulletData.h"
#include "game/rules/CBossIdentity.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHittable.h"
#include "game/rules/HitFlash.h"
#include "game/rules/IntervalTimer.h"

class CBossThree : public engine::Node, public CHittable, public CDumpable, public CBossIdentity {
public:
    static constexpr engine::Size kSize{525.f, 429.f};

    static std::shared_ptr<CBossThree> createBoss();
    CBossThree();
    void createBossSprite();

    void onEnter() override;
    void onExit() override { removeAllChildren(true); }
    void UpdateBoss(float dt);  // the fan or the rockets by stage, the flash, escorts

    bool isCheck() const override;  // stages one, two and three
    engine::Rect getCurBoundbox() const override;
    void underAttack(int damage) override;
    BOSS_KINDS bossKind() const override { return BOSS_03; }

    void CallbackBoss();
    void runBossEffect();
    void CallbackEffect();
    void removeBossSelf();

    // The patterns.
    void fireFan();             // eight from the prow
    void stageTwoDirection();   // the stream turns to its next direction
    void stageTwoFire();        // one stream shot from the left sponson
    void stageThreeFire();      // one sweep shot from the right sponson
    void fireRocket();          // a homing rocket, leftwards then rightwards

    // ---- read-outs (tests, dump) ----
    int lifeState() const { return life_; }
    int stage() const { return stage_; }
    int hitPoints() const { return hp_; }
    bool isColorNormal() const { return flash_.isNormal(); }
    std::shared_ptr<engine::Sprite> body(int n) const { return body_[n - 1]; }
    const std::shared_ptr<engine::Sprite>& base() const { return base_; }
    std::shared_ptr<engine::Sprite> target() const { return target_.lock(); }
    const std::shared_ptr<engine::Sprite>& effectHolder() const { return effect_; }
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    void startStageOne();
    void startStageTwo();
    void startStageThree();
    void breakProw();
    void breakLeftSponson();
    void restAndExplode(float restX);
    void die();
    void tintTarget(engine::Color3B c);
    engine::Vec2 partInLayer(int n) const;

    engine::Size win_;
    int life_ = 0;
    int stage_ = 0;
    int hp_ = 0;
    std::shared_ptr<engine::Sprite> base_;
    std::shared_ptr<engine::Sprite> body_[4];
    std::shared_ptr<engine::Sprite> effect_;
    std::weak_ptr<engine::Sprite> target_;
    std::shared_ptr<engine::Action> stageOneMove_;
    HitFlash flash_;
    IntervalTimer fireTimer_;  // the fan in stage one, then the rockets
    int directionCounter_ = 0;
    BULLET_DATA stream_;
    BossEscorts escorts_;
};
