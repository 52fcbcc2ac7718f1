#pragma once
// CSuperBomb: one bomb of the screen-clearing salvo. It rises from below the
// screen to a random point and explodes there with a halo and a shake of the
// battle layer: every enemy aircraft, helicopter and ground unit takes 1000
// damage, every enemy bullet vanishes, and a campaign level's boss is hurt
// only when the explosion point lies on it (bombBossKind, bombHitsDrones in
// LevelRules: not the endless wave's boss, unlike the bullets).

#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/rules/CDumpable.h"

class CSuperBomb : public engine::Node, public CDumpable {
public:
    static constexpr int kDamage = 1000;

    static std::shared_ptr<CSuperBomb> createSuperBomb();
    void initSprite();
    void onEnter() override;
    void runBomb();
    void selfRemove() { removeFromParent(true); }

    bool hasExploded() const { return exploded_; }
    std::shared_ptr<engine::Sprite> halo() const { return halo_.lock(); }
    void dumpState(skybolt::JsonWriter& out) const override { out.field("state", exploded_ ? 1 : 0); }

private:
    void damageBattle(engine::Node& layer);

    engine::Size win_;
    // The node's own children, held weakly like every reference kept across frames.
    std::weak_ptr<engine::Sprite> bomb_;
    std::weak_ptr<engine::Sprite> centre_;  // the explosion holders
    std::weak_ptr<engine::Sprite> right_;
    std::weak_ptr<engine::Sprite> left_;
    std::weak_ptr<engine::Sprite> halo_;
    bool exploded_ = false;
};
