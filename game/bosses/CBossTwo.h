#pragma once
// CBossTwo: a slim propeller gunship. Stage one: aimed pairs from its wings
// and rings of 30; then its wings blow off, fly to the top corners and spin
// a double spiral while the body patrols three points dropping lasers.

#include <memory>

#include "engine/core/Sprite.h"
#include "game/bosses/FightingBoss.h"

class CBossTwo : public FightingBoss {
public:
    static constexpr engine::Size kSize{70.f, 253.f};
    static constexpr int kHitPoints = 7500;  // each stage, in every level

    static std::shared_ptr<CBossTwo> createBoss() { return make<CBossTwo>(); }
    CBossTwo() : FightingBoss(BOSS_02, 2) {}

    void onEnter() override;
    engine::Rect getCurBoundbox() const override { return boundingBox(); }  // the whole body

    void fireWeapon();  // entry: opens the wings; transition: launches them

    // The patterns, one shot or volley each.
    void stageOneFire();    // an aimed pair from the wings
    void fireRing();        // 30 around the body
    void stageTwoFire();    // a laser straight down
    void fireSpiralPair();  // one pair of the wings' double spiral

    // ---- read-outs (tests) ----
    std::shared_ptr<engine::Sprite> leftWing() const { return leftWing_.lock(); }
    std::shared_ptr<engine::Sprite> rightWing() const { return rightWing_.lock(); }
    int shotCounter() const { return shots_; }

private:
    void updateStage(float dt) override;  // rings or spiral by stage
    void startStageOne() override;
    void breakStageOne() override;
    void launchWings();
    void startStageTwo() override;
    std::vector<std::shared_ptr<engine::Sprite>> flashParts() const override { return {base()}; }
    void playChain(std::function<void()> done) override;
    void afterLastChain() override;

    // The wings live on the boss, then (detached) on the battle layer.
    std::weak_ptr<engine::Sprite> leftWing_;
    std::weak_ptr<engine::Sprite> rightWing_;
    std::weak_ptr<engine::Sprite> leftBlast_;
    std::weak_ptr<engine::Sprite> rightBlast_;
    float stageTimer_ = 0.f;
    float fireTimer_ = 0.f;
    int shots_ = 0;
};
