#pragma once
// CBossSix: a heavy gunship that dives in from the top at two and a half times
// its size and then hangs still. Two turrets track the plane with lasers all
// fight long; volleys of four-way pairs, then homing rockets and rings. Its
// hit box is one fixed strip across its middle.

#include <memory>

#include "engine/core/Sprite.h"
#include "game/bosses/FightingBoss.h"
#include "game/rules/IntervalTimer.h"

class CBossSix : public FightingBoss {
public:
    static constexpr engine::Size kSize{400.f, 275.f};
    static constexpr engine::Size kStripSize{400.f, 60.f};

    static std::shared_ptr<CBossSix> createBoss() { return make<CBossSix>(); }
    CBossSix() : FightingBoss(BOSS_06, 2) {}

    void onEnter() override;
    engine::Rect getCurBoundbox() const override;  // always the strip

    // The patterns.
    void stageOneFire();  // four directions, two guns each
    void lockToTarget();  // both turrets turn to the plane in 0.5 s
    void lockFire();      // one laser from each turret
    void fireRocket();    // a homing rocket, leftwards (stage two)
    void fireRing();      // eight ways (stage two)

    // ---- read-outs (tests); its target part is where the chain plays ----
    std::shared_ptr<engine::Sprite> body(int n) const { return body_[n - 1]; }
    const std::shared_ptr<engine::Sprite>& strip() const { return strip_; }
    const std::shared_ptr<engine::Sprite>& leftEngine() const { return leftEngine_; }
    const std::shared_ptr<engine::Sprite>& rightEngine() const { return rightEngine_; }
    const std::shared_ptr<engine::Sprite>& leftTurret() const { return leftTurret_; }
    const std::shared_ptr<engine::Sprite>& rightTurret() const { return rightTurret_; }

private:
    void updateStage(float dt) override;  // stage two's rockets and rings
    void startStageOne() override;
    void breakStageOne() override;
    void startStageTwo() override;
    void showDeath() override;
    // The flash shows on the three main bodies together.
    std::vector<std::shared_ptr<engine::Sprite>> flashParts() const override {
        return {body_[0], body_[1], body_[2]};
    }
    engine::Vec2 turretPivot(float side) const;
    void aimTurret(engine::Sprite& turret, float side);
    void fireTurret(const engine::Sprite& turret, float side);

    std::shared_ptr<engine::Sprite> strip_;
    std::shared_ptr<engine::Sprite> body_[3];
    std::shared_ptr<engine::Sprite> leftEngine_, rightEngine_;
    std::shared_ptr<engine::Sprite> leftTurret_, rightTurret_;
    IntervalTimer rocketTimer_;
    IntervalTimer ringTimer_;
};
