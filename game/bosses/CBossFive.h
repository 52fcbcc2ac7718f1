#pragma once
// CBossFive: a four-part assault craft with a gun turret at its heart, fought
// one part at a time. The turret turns to the plane and fires a laser every
// second; a stream falls while it patrols, then it rests and pairs rockets.

#include <memory>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/bosses/BossEscorts.h"
#include "game/rules/CBossIdentity.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHittable.h"
#include "game/rules/HitFlash.h"
#include "game/rules/IntervalTimer.h"

class CBossFive : public engine::Node, public CHittable, public CDumpable, public CBossIdentity {
public:
    static constexpr engine::Size kSize{400.f, 283.f};

    static std::shared_ptr<CBossFive> createBoss();
    CBossFive();
    void createBossSprite();

    void onEnter() override;
    void onExit() override { removeAllChildren(true); }
    void UpdateBoss(float dt);  // the stream or the rockets by stage, the flash, escorts

    bool isCheck() const override;  // stages one, two and three
    engine::Rect getCurBoundbox() const override;
    void underAttack(int damage) override;
    BOSS_KINDS bossKind() const override { return BOSS_05; }

    void CallbackBoss();
    void runBossEffect();
    void CallbackEffect();
    void removeBossSelf();

    // The patterns.
    void lockToTarget();  // the turret turns to the plane in 0.5 s
    void lockToFire();    // one laser along the turret
    void fireStream();    // one shot straight down (stage one)
    void fireRockets();   // a pair of homing rockets from one side (stages two, three)

    // ---- read-outs (tests, dump) ----
    int lifeState() const { return life_; }
    int stage() const { return stage_; }
    int hitPoints() const { return hp_; }
    bool isColorNormal() const { return flash_.isNormal(); }
    std::shared_ptr<engine::Sprite> body(int n) const { return body_[n - 1]; }
    const std::shared_ptr<engine::Sprite>& turret() const { return turret_; }
    std::shared_ptr<engine::Sprite> target() const { return target_.lock(); }
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    void breakNose();
    void breakLeftTrack();
    void die();
    void startTurretLoop();
    void tintTarget(engine::Color3B c);

    engine::Size win_;
    int life_ = 0;
    int stage_ = 0;
    int hp_ = 0;
    std::shared_ptr<engine::Sprite> base_;
    std::shared_ptr<engine::Sprite> body_[4];
    std::shared_ptr<engine::Sprite> turret_;
    std::shared_ptr<engine::Sprite> effect_;
    std::weak_ptr<engine::Sprite> target_;
    std::shared_ptr<engine::Action> stageOneMove_;
    HitFlash flash_;
    IntervalTimer fireTimer_;  // the stream in stage one, then the rockets
    BossEscorts escorts_;
};
