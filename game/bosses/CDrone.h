#pragma once
// CDrone: one of boss seven's five gun platforms, standing in the battle layer
// beside the fortress. After 6.5 s it turns to the plane and fires a spreading
// pair every second; it is hit like a boss and stays as a wreck once destroyed.

#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/bosses/BossRules.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHittable.h"
#include "game/rules/HitFlash.h"

// A drone's stages, numbered as the dump shows them.
enum class DroneStage : int { None = 0, Waiting = 1, Active = 2, Destroyed = 3 };

class CDrone : public engine::Node, public CHittable, public CDumpable {
public:
    static constexpr engine::Size kSize{27.f, 50.f};
    static constexpr float kStartDelay = 6.5f;

    static std::shared_ptr<CDrone> createDrone();
    void createDroneSprite();

    void onEnter() override;
    void onExit() override { removeAllChildren(true); }
    void UpdateDrone(float dt);  // the flash

    bool isCheck() const override;                 // only while active
    engine::Rect getCurBoundbox() const override;  // its own box as turned, in the battle layer
    void underAttack(int damage) override;         // bullets and the super bomb alike
    bool isDead() const;                           // destroyed: a wreck

    void CallbackDrone();
    void TargetLock();  // turns to the plane in 0.5 s
    void TargetFire();  // one spreading pair
    void runDroneEffect();

    // ---- read-outs (tests, dump) ----
    BossLife lifeState() const { return life_; }
    DroneStage stage() const { return stage_; }
    int hitPoints() const { return hp_; }
    bool isColorNormal() const { return flash_.isNormal(); }
    const std::shared_ptr<engine::Sprite>& gun() const { return gun_; }
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    void tintGun(engine::Color3B c);

    BossLife life_ = BossLife::None;
    DroneStage stage_ = DroneStage::None;
    int hp_ = 0;
    std::shared_ptr<engine::Sprite> gun_;
    std::shared_ptr<engine::Sprite> effect_;
    HitFlash flash_;
};
