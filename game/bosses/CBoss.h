#pragma once
// CBoss: boss one, an invisible controller. After a 3 s warning it sends 23
// commandos down three lanes, one a second, and wins the level 5 s after the last.

#include <memory>

#include "engine/core/Node.h"
#include "game/rules/CBossIdentity.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHittable.h"
#include "game/state/BossKinds.h"

class CBoss : public engine::Node, public CHittable, public CDumpable, public CBossIdentity {
public:
    // Numbered as the dump shows them, in its life state's place.
    enum class Phase : int { None = 0, Warning = 2, Sending = 5, Finished = 9 };
    static constexpr int kCommandos = 23;

    static std::shared_ptr<CBoss> createBoss(BOSS_KINDS kind);
    void createBoosSprite(BOSS_KINDS kind);
    void initBossCommandos();

    void onEnter() override { initBossCommandos(); }
    void onExit() override { removeAllChildren(true); }
    void UpdateBoss(float dt);
    void UpdateCommandos(float dt);

    // Never hit: the bullets' boss dispatch has no case for it.
    bool isCheck() const override { return false; }
    engine::Rect getCurBoundbox() const override { return {}; }
    void underAttack(int) override {}
    void runBossEffect() {}
    void removeBossSelf();

    BOSS_KINDS bossKind() const override { return kind_; }
    Phase phase() const { return phase_; }
    int commandosLeft() const { return commandosLeft_; }
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    void sendCommando();

    engine::Size win_;
    Phase phase_ = Phase::None;
    BOSS_KINDS kind_ = BOSS_01;
    float timer_ = 0.f;
    int commandosLeft_ = 0;
    float spawnInterval_ = 1.f;
};
