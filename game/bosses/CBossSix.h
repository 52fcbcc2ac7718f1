#pragma once
// CBossSix: a heavy gunship that dives in from the top at two and a half times
// its size and then hangs still. Two turrets track the plane with lasers all
// fight long; volleys of four-way pairs, then homing rockets and rings. Its
// hit box is one fixed strip across its middle.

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

class CBossSix : public engine::Node, public CHittable, public CDumpable, public CBossIdentity {
public:
    static constexpr engine::Size kSize{400.f, 275.f};
    static constexpr engine::Size kStripSize{400.f, 60.f};

    static std::shared_ptr<CBossSix> createBoss();
    CBossSix();
    void createBossSprite();

    void onEnter() override;
    void onExit() override { removeAllChildren(true); }
    void UpdateBoss(float dt);  // stage two's rockets and rings, the flash, escorts

    bool isCheck() const override;  // stages one and two
    engine::Rect getCurBoundbox() const override;  // always the strip
    void underAttack(int damage) override;
    BOSS_KINDS bossKind() const override { return BOSS_06; }

    void Callbackboss();
    void runBossEffect();
    void CallbackEffect();
    void removeBossSelf();

    // The patterns.
    void stageOneFire();  // four directions, two guns each
    void lockToTarget();  // both turrets turn to the plane in 0.5 s
    void lockFire();      // one laser from each turret
    void fireRocket();    // a homing rocket, leftwards (stage two)
    void fireRing();      // eight ways (stage two)

    // ---- read-outs (tests, dump) ----
    int lifeState() const { return life_; }
    int stage() const { return stage_; }
    int hitPoints() const { return hp_; }
    bool isColorNormal() const { return flash_.isNormal(); }
    std::shared_ptr<engine::Sprite> body(int n) const { return body_[n - 1]; }
    const std::shared_ptr<engine::Sprite>& strip() const { return strip_; }
    const std::shared_ptr<engine::Sprite>& leftEngine() const { return leftEngine_; }
    const std::shared_ptr<engine::Sprite>& rightEngine() const { return rightEngine_; }
    const std::shared_ptr<engine::Sprite>& leftTurret() const { return leftTurret_; }
    const std::shared_ptr<engine::Sprite>& rightTurret() const { return rightTurret_; }
    std::shared_ptr<engine::Sprite> target() const { return target_.lock(); }  // where the chain plays
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    void breakEngines();
    void die();
    void tintBodies(engine::Color3B c);
    engine::Vec2 turretPivot(float side) const;
    void aimTurret(engine::Sprite& turret, float side);
    void fireTurret(const engine::Sprite& turret, float side);

    engine::Size win_;
    int life_ = 0;
    int stage_ = 0;
    int hp_ = 0;
    std::shared_ptr<engine::Sprite> base_;
    std::shared_ptr<engine::Sprite> strip_;
    std::shared_ptr<engine::Sprite> body_[3];
    std::shared_ptr<engine::Sprite> leftEngine_, rightEngine_;
    std::shared_ptr<engine::Sprite> leftTurret_, rightTurret_;
    std::shared_ptr<engine::Sprite> effect_;
    std::weak_ptr<engine::Sprite> target_;
    std::shared_ptr<engine::Action> volleyLoop_;
    std::shared_ptr<engine::Action> turretLoop_;
    HitFlash flash_;
    IntervalTimer rocketTimer_;
    IntervalTimer ringTimer_;
    BossEscorts escorts_;
};
