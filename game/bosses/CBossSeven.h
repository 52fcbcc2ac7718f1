#pragma once
// CBossSeven: the last fortress, rising from below with five drones in
// formation above it. Its main gun fires fans until it falls; then the hull
// cannot be hurt and launches rockets until all five drones are destroyed.

#include <array>
#include <memory>

#include "engine/core/Sprite.h"
#include "game/bosses/FightingBoss.h"
#include "game/rules/IntervalTimer.h"

class CDrone;

class CBossSeven : public FightingBoss {
public:
    static constexpr engine::Size kSize{440.f, 352.f};
    static constexpr int kDrones = 5;

    static std::shared_ptr<CBossSeven> createBoss() { return make<CBossSeven>(); }
    CBossSeven() : FightingBoss(BOSS_07, 2) {}

    void onEnter() override;
    void dumpState(skybolt::JsonWriter& out) const override;  // and the drones alive

    // The patterns.
    void fireToTarget();  // a fan of eight from the bottom edge
    void fireRocket();    // a homing rocket, leftwards (stage two)

    // ---- read-outs (tests) ----
    const std::shared_ptr<engine::Sprite>& mainGun() const { return mainGun_; }
    std::shared_ptr<CDrone> drone(int n) const { return drones_[n - 1].lock(); }
    // Where drone n stands in formation, from the boss's centre.
    static engine::Vec2 droneOffset(int n);

private:
    void updateStage(float dt) override;  // stage two's rockets and the drones' count
    void startStageOne() override;
    void breakStageOne() override;
    void startStageTwo() override {}
    // The hull of stage two only flashes: the drones must be destroyed.
    bool takesDamage() const override { return stage() == BossStage::StageOne; }
    bool allDronesDead() const;
    void showDeath() override;
    // The flash is always the main gun's, hidden or not.
    std::vector<std::shared_ptr<engine::Sprite>> flashParts() const override { return {mainGun_}; }
    bool shrinksWhileDying() const override { return false; }  // the fortress stays its size
    void afterLastChain() override;
    void removeDrones();

    std::shared_ptr<engine::Sprite> mainGun_;
    std::array<std::weak_ptr<CDrone>, kDrones> drones_;  // they live in the battle layer
    IntervalTimer rocketTimer_;
};
