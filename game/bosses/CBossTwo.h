#pragma once
// CBossTwo: a slim propeller gunship. Stage one: aimed pairs from its wings
// and rings of 30; then its wings blow off, fly to the top corners and spin
// a double spiral while the body patrols three points dropping lasers.

#include <memory>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/bosses/BossEscorts.h"
#include "game/rules/CBossIdentity.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHittable.h"
#include "game/rules/HitFlash.h"

class CBossTwo : public engine::Node, public CHittable, public CDumpable, public CBossIdentity {
public:
    static constexpr engine::Size kSize{70.f, 253.f};
    static constexpr int kHitPoints = 7500;  // each stage, in every level

    static std::shared_ptr<CBossTwo> createBoss();
    CBossTwo();
    void createBossSprite();

    void onEnter() override;
    void onExit() override { removeAllChildren(true); }
    void UpdateBoss(float dt);  // rings or spiral by stage, the flash, escorts

    bool isCheck() const override;  // stages one and two
    engine::Rect getCurBoundbox() const override { return boundingBox(); }
    void underAttack(int damage) override;
    BOSS_KINDS bossKind() const override { return BOSS_02; }

    void CallbackBoss();
    void fireWeapon();  // entry: opens the wings; transition: launches them
    void runBossEffect();
    void removeBossSelf();

    // The patterns, one shot or volley each.
    void stageOneFire();    // an aimed pair from the wings
    void fireRing();        // 30 around the body
    void stageTwoFire();    // a laser straight down
    void fireSpiralPair();  // one pair of the wings' double spiral

    // ---- read-outs (tests, dump) ----
    int lifeState() const { return life_; }
    int stage() const { return stage_; }
    int hitPoints() const { return hp_; }
    bool isColorNormal() const { return flash_.isNormal(); }
    const std::shared_ptr<engine::Sprite>& base() const { return base_; }
    std::shared_ptr<engine::Sprite> leftWing() const { return leftWing_.lock(); }
    std::shared_ptr<engine::Sprite> rightWing() const { return rightWing_.lock(); }
    int shotCounter() const { return shots_; }
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    void breakWings();
    void launchWings();
    void startStageOne();
    void startStageTwo();
    void die();
    void tint(engine::Color3B c);

    engine::Size win_;
    int life_ = 0;
    int stage_ = 0;
    int hp_ = 0;
    std::shared_ptr<engine::Sprite> base_;
    std::shared_ptr<engine::Sprite> propeller_;
    std::shared_ptr<engine::Sprite> effect_;
    // The wings live on the boss, then (detached) on the battle layer.
    std::weak_ptr<engine::Sprite> leftWing_;
    std::weak_ptr<engine::Sprite> rightWing_;
    std::weak_ptr<engine::Sprite> leftBlast_;
    std::weak_ptr<engine::Sprite> rightBlast_;
    std::shared_ptr<engine::Action> stageOneMove_;
    HitFlash flash_;
    float stageTimer_ = 0.f;
    float fireTimer_ = 0.f;
    int shots_ = 0;
    BossEscorts escorts_;
};
