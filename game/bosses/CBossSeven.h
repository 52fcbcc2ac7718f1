#pragma once
// CBossSeven: the last fortress, rising from below with five drones in
// formation above it. Its main gun fires fans until it falls; then the hull
// cannot be hurt and launches rockets until all five drones are destroyed.

#include <array>
#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/bosses/BossEscorts.h"
#include "game/rules/CBossIdentity.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHittable.h"
#include "game/rules/HitFlash.h"
#include "game/rules/IntervalTimer.h"

class CDrone;

class CBossSeven : public engine::Node, public CHittable, public CDumpable, public CBossIdentity {
public:
    static constexpr engine::Size kSize{440.f, 352.f};
    static constexpr int kDrones = 5;

    static std::shared_ptr<CBossSeven> createBoss();
    CBossSeven();
    void createBossSprite();

    void onEnter() override;
    void onExit() override { removeAllChildren(true); }
    void UpdateBoss(float dt);  // stage two's rockets and the drones' count, the flash, escorts

    bool isCheck() const override;                 // stages one and two
    engine::Rect getCurBoundbox() const override;  // the main gun, then nothing
    void underAttack(int damage) override;         // the hull of stage two only flashes
    BOSS_KINDS bossKind() const override { return BOSS_07; }

    void Callbackboss();
    void runBossEffect();
    void CallbackEffect();
    void removeBossSelf();

    // The patterns.
    void fireToTarget();  // a fan of eight from the bottom edge
    void fireRocket();    // a homing rocket, leftwards (stage two)

    // ---- read-outs (tests, dump) ----
    int lifeState() const { return life_; }
    int stage() const { return stage_; }
    int hitPoints() const { return hp_; }
    bool isColorNormal() const { return flash_.isNormal(); }
    const std::shared_ptr<engine::Sprite>& base() const { return base_; }
    const std::shared_ptr<engine::Sprite>& mainGun() const { return mainGun_; }
    std::shared_ptr<engine::Sprite> target() const { return target_.lock(); }
    std::shared_ptr<CDrone> drone(int n) const { return drones_[n - 1].lock(); }
    // Where drone n stands in formation, from the boss's centre.
    static engine::Vec2 droneOffset(int n);
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    void loseMainGun();
    bool allDronesDead() const;
    void die();
    void removeDrones();
    void tintMainGun(engine::Color3B c);

    engine::Size win_;
    int life_ = 0;
    int stage_ = 0;
    int hp_ = 0;
    std::shared_ptr<engine::Sprite> base_;
    std::shared_ptr<engine::Sprite> mainGun_;
    std::shared_ptr<engine::Sprite> effect_;
    std::weak_ptr<engine::Sprite> target_;
    std::array<std::weak_ptr<CDrone>, kDrones> drones_;  // they live in the battle layer
    HitFlash flash_;
    IntervalTimer rocketTimer_;
    BossEscorts escorts_;
};
