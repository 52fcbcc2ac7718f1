#pragma once
// CBossFour: a broad twin-hulled gun platform with three pods. Patrols firing
// aimed-down pairs and eight-way rings, then stands and pours a stream whose
// speed changes with each direction, with homing rockets and rings on top.

#include <memory>

#include "engine/core/Sprite.h"
#include "game/bosses/FightingBoss.h"
#include "game/projectiles/BulletData.h"
#include "game/rules/IntervalTimer.h"

class CBossFour : public FightingBoss {
public:
    static constexpr engine::Size kSize{404.f, 290.f};

    static std::shared_ptr<CBossFour> createBoss() { return make<CBossFour>(); }
    CBossFour() : FightingBoss(BOSS_04, 2) {}

    void onEnter() override;

    // The patterns.
    void firePairs();          // three directions, two guns each
    void fireRing();           // eight ways, drawn over the other bullets
    void fireRocket();         // a homing rocket, leftwards
    void stageTwoDirection();  // the stream's next direction and speed
    void stageTwoFire();       // one stream shot from the left pod

    // ---- read-outs (tests) ----
    const std::shared_ptr<engine::Sprite>& frontHull() const { return body1_; }
    const std::shared_ptr<engine::Sprite>& rearHull() const { return body2_; }
    const std::shared_ptr<engine::Sprite>& leftPod() const { return leftPod_; }
    const std::shared_ptr<engine::Sprite>& rightPod() const { return rightPod_; }
    const std::shared_ptr<engine::Sprite>& bottomPod() const { return bottomPod_; }
    const BULLET_DATA& stream() const { return stream_; }

private:
    void updateStage(float dt) override;  // pairs or rockets by stage, rings
    void startStageOne() override;
    void breakStageOne() override;
    void startStageTwo() override;
    void showDeath() override;

    std::shared_ptr<engine::Sprite> body1_, body2_;
    std::shared_ptr<engine::Sprite> leftPod_, rightPod_, bottomPod_;
    IntervalTimer fireTimer_;  // the pairs in stage one, then the rockets
    IntervalTimer ringTimer_;
    int directionCounter_ = 0;
    BULLET_DATA stream_;
};
