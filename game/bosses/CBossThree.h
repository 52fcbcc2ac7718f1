#pragma once
// CBossThree: a wide armoured barge of four hulls, fought one hull at a time.
// Fans from the prow while patrolling, then a six-way stream from the left
// sponson and an eight-step sweep from the right, with rockets each way.

#include <memory>

#include "engine/core/Sprite.h"
#include "game/bosses/FightingBoss.h"
#include "game/projectiles/BulletData.h"
#include "game/rules/IntervalTimer.h"

class CBossThree : public FightingBoss {
public:
    static constexpr engine::Size kSize{525.f, 429.f};

    static std::shared_ptr<CBossThree> createBoss() { return make<CBossThree>(); }
    CBossThree() : FightingBoss(BOSS_03, 3) {}

    void onEnter() override;

    // The patterns.
    void fireFan();             // eight from the prow
    void stageTwoDirection();   // the stream turns to its next direction
    void stageTwoFire();        // one stream shot from the left sponson
    void stageThreeFire();      // one sweep shot from the right sponson
    void fireRocket();          // a homing rocket, leftwards then rightwards

    // ---- read-outs (tests) ----
    std::shared_ptr<engine::Sprite> body(int n) const { return body_[n - 1]; }

private:
    void updateStage(float dt) override;  // the fan or the rockets by stage
    engine::Vec2 partInLayer(int n) const;
    void startStageOne() override;
    void breakStageOne() override;
    void startStageTwo() override;
    void breakStageTwo() override;
    void restAndExplode(float restX);  // after each break
    void deploy(int sponson);          // drawing only: the sponson shows once the boss rests
    void startStageThree() override;
    void showDeath() override;

    std::shared_ptr<engine::Sprite> body_[4];
    IntervalTimer fireTimer_;  // the fan in stage one, then the rockets
    int directionCounter_ = 0;
    BULLET_DATA stream_;
};
