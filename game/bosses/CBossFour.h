#pragma once
// CBossFour: a broad twin-hulled gun platform with three pods. Patrols firing
// aimed-down pairs and eight-way rings, then stands and pours a stream whose
// speed changes with each direction, with homing rockets and rings on top.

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

class CBossFour : public engine::Node, public CHittable, public CDumpable, public CBossIdentity {
public:
    static constexpr engine::Size kSize{404.f, 290.f};

    static std::shared_ptr<CBossFour> createBoss();
    CBossFour();
    void createBossSprite();

    void onEnter() override;
    void onExit() override { removeAllChildren(true); }
    void UpdateBoss(float dt);  // pairs or rockets by stage, rings, the flash, escorts

    bool isCheck() const override;  // stages one and two
    engine::Rect getCurBoundbox() const override;
    void underAttack(int damage) override;
    BOSS_KINDS bossKind() const override { return BOSS_04; }

    void CallbackBoss();
    void runBossEffect();
    void CallbackEffect();
    void removeBossSelf();

    // The patterns.
    void firePairs();          // three directions, two guns each
    void fireRing();           // eight ways, drawn over the other bullets
    void fireRocket();         // a homing rocket, leftwards
    void stageTwoDirection();  // the stream's next direction and speed
    void stageTwoFire();       // one stream shot from the left pod

    // ---- read-outs (tests, dump) ----
    int lifeState() const { return life_; }
    int stage() const { return stage_; }
    int hitPoints() const { return hp_; }
    bool isColorNormal() const { return flash_.isNormal(); }
    std::shared_ptr<engine::Sprite> target() const { return target_.lock(); }
    const std::shared_ptr<engine::Sprite>& frontHull() const { return body1_; }
    const std::shared_ptr<engine::Sprite>& rearHull() const { return body2_; }
    const std::shared_ptr<engine::Sprite>& leftPod() const { return leftPod_; }
    const std::shared_ptr<engine::Sprite>& rightPod() const { return rightPod_; }
    const std::shared_ptr<engine::Sprite>& bottomPod() const { return bottomPod_; }
    const BULLET_DATA& stream() const { return stream_; }
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    void startStageOne();
    void startStageTwo();
    void breakRearHull();
    void die();
    void tintTarget(engine::Color3B c);

    engine::Size win_;
    int life_ = 0;
    int stage_ = 0;
    int hp_ = 0;
    std::shared_ptr<engine::Sprite> base_;
    std::shared_ptr<engine::Sprite> body1_, body2_;
    std::shared_ptr<engine::Sprite> leftPod_, rightPod_, bottomPod_;
    std::shared_ptr<engine::Sprite> effect_;
    std::weak_ptr<engine::Sprite> target_;
    std::shared_ptr<engine::Action> stageOneMove_;
    HitFlash flash_;
    IntervalTimer fireTimer_;  // the pairs in stage one, then the rockets
    IntervalTimer ringTimer_;
    int directionCounter_ = 0;
    BULLET_DATA stream_;
    BossEscorts escorts_;
};
