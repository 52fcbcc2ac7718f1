#pragma once
// CBossFive: a four-part assault craft with a gun turret at its heart, fought
// one part at a time. The turret turns to the plane and fires a laser every
// second; a stream falls while it patrols, then it rests and pairs rockets.

#include <memory>

#include "engine/core/Sprite.h"
#include "game/bosses/FightingBoss.h"
#include "game/rules/IntervalTimer.h"

class CBossFive : public FightingBoss {
public:
    static constexpr engine::Size kSize{400.f, 283.f};

    static std::shared_ptr<CBossFive> createBoss() { return make<CBossFive>(); }
    CBossFive() : FightingBoss(BOSS_05, 3) {}

    void onEnter() override;

    // The patterns.
    void lockToTarget();  // the turret turns to the plane in 0.5 s
    void lockToFire();    // one laser along the turret
    void fireStream();    // one shot straight down (stage one)
    void fireRockets();   // a pair of homing rockets from one side (stages two, three)

    // ---- read-outs (tests) ----
    std::shared_ptr<engine::Sprite> body(int n) const { return body_[n - 1]; }
    const std::shared_ptr<engine::Sprite>& turret() const { return turret_; }

private:
    void updateStage(float dt) override;  // the stream or the rockets by stage
    void startTurretLoop();
    void startStageOne() override;
    void breakStageOne() override;
    void startStageTwo() override;
    void breakStageTwo() override;
    void startStageThree() override;
    void showDeath() override;

    std::shared_ptr<engine::Sprite> body_[4];
    std::shared_ptr<engine::Sprite> turret_;
    IntervalTimer fireTimer_;  // the stream in stage one, then the rockets
};
