#pragma once
// CArmySprite: a ground unit (a tank) on the scrolling ground. Its turret
// follows the player; two kinds first open a hatch. It fires short bursts
// (the rocket tank a homing rocket), flashes when hit, and on destruction
// scores, explodes and leaves a wreck that scrolls away with the ground. It
// never collides with the player.

#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHittable.h"
#include "game/rules/HitFlash.h"
#include "game/rules/IntervalTimer.h"
#include "game/state/ArmyKinds.h"
#include "game/state/ContentTables.h"
#include "game/state/LevelScripts.h"

class CArmySprite : public engine::Node, public CHittable, public CDumpable {
public:
    enum State {
        kConstructed = 0,
        kOpening = 1,    // hatch opening: not hittable, not firing
        kActive = 2,
        kDestroyed = 3,  // wreck shown, explosion playing
        kFinished = 4,   // scrolls on as a wreck until it is below the screen
    };
    static constexpr engine::Size kSize{98.f, 176.f};

    static std::shared_ptr<CArmySprite> createArmy(ARMY_KINDS kind, LAND_DATA data);
    void createArmySprite(ARMY_KINDS kind);
    void addArmyCap();
    void openArmyCapCall();

    void update(float dt) override { UpdateEnemy(dt); }
    void UpdateEnemy(float dt);
    void JetBullet(float dt);

    bool isCheck() const override { return state_ == kActive && isArmyInScene(); }
    bool isArmyInScene() const;
    engine::Rect getCurBoundbox() const override { return boundingBox(); }
    void underAttack(int damage) override;
    void runArmyEffect();
    void removeArmySelf();

    // ---- read-outs (tests, dump) ----
    int state() const { return state_; }
    int hp() const { return data_.hp; }
    int kind() const { return data_.kind; }
    bool isVariantLook() const { return variant_; }
    bool isColorNormal() const { return flash_.isNormal(); }
    int burstShots() const { return burstShots_; }
    float burstTimer() const { return burstTimer_; }
    std::shared_ptr<engine::Sprite> hull() const { return hull_.lock(); }
    std::shared_ptr<engine::Sprite> turret() const { return turret_.lock(); }
    std::shared_ptr<engine::Sprite> wreck() const { return wreck_.lock(); }
    std::shared_ptr<engine::Sprite> hatch() const { return hatch_.lock(); }
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    void fireShell(engine::Vec2 toPlayer);
    void fireRocket(engine::Vec2 toPlayer);
    void tintTurret(engine::Color3B c);

    engine::Size win_;
    ARMY_DATA data_;
    // The node's own children, held weakly like every reference kept across frames.
    std::weak_ptr<engine::Sprite> hull_;
    std::weak_ptr<engine::Sprite> turret_;  // a child of the hull
    std::weak_ptr<engine::Sprite> wreck_;
    std::weak_ptr<engine::Sprite> hatch_;   // kinds 3 and 4 only
    std::weak_ptr<engine::Sprite> effect_;
    int state_ = kConstructed;
    IntervalTimer fireTimer_;  // the shots of a burst
    float burstTimer_ = 0.f;
    int burstShots_ = 0;
    engine::Vec2 startPoint_;
    float time_ = 0.f;
    int landKind_ = 0;
    bool variant_ = false;
    HitFlash flash_;
};
