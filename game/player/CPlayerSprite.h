#pragma once
// CPlayerSprite: the player's plane. Enters from below blinking, then flies
// toward the target point (touch) or along the tilt vector, banks, fires its
// main gun in bursts and runs its power-ups; enemy bullets and rams hurt it
// through its armour; it explodes when its hit points run out and, at the
// level's end, flies to its parking point and lands or leaves the screen.

#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/player/PowerUps.h"
#include "game/projectiles/BulletData.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHittable.h"
#include "game/rules/HitFlash.h"
#include "game/rules/IntervalTimer.h"
#include "game/state/ContentTables.h"

class CBullet;
#include "game/state/ItemKinds.h"

class CPlayerSprite : public engine::Node, public CHittable, public CDumpable {
public:
    enum State {
        kConstructed = 0,
        kEntering = 1,  // rising from below the screen, blinking
        kActive = 2,    // steered, fires, runs power-ups, can be hurt
        kAutoFly = 3,   // flying to the parking point at the level's end
        kParked = 4,    // waiting for runLand
        kExploding = 5,
        kRemoved = 6,   // the battle layer takes the node away
    };
    static constexpr engine::Size kSize{25.f, 27.5f};  // the plane's hit box

    static std::shared_ptr<CPlayerSprite> createPlayer(PLAYER_KINDS kind);
    void createSprite(PLAYER_KINDS kind);

    // ---- steering and life ----
    // Only an active plane takes a new target.
    void setTargetPoint(engine::Vec2 p);
    engine::Vec2 targetPoint() const { return target_; }
    // The last accelerometer reading; used when tilt control is on.
    void setTiltVector(engine::Vec2 tilt) { tilt_ = tilt; }
    engine::Vec2 tiltVector() const { return tilt_; }
    void activatePlayer();
    void setFlyingAttitude(float dx);
    void displayFrameByIndex(unsigned i);
    void addHealthPoint(int amount);
    bool isDead() const { return state_ > kParked; }
    float getHPPercentage() const;
    void underAttack(int damage) override;
    bool isCheck() const override { return !isDead(); }
    engine::Rect getCurBoundbox() const override { return boundingBox(); }
    void lostPower();
    void runEffect();
    void removeSelf() { state_ = kRemoved; }
    void setAutoFly();
    void runLand(engine::Vec2 p);
    void playerUpdate(float dt);
    void update(float dt) override { playerUpdate(dt); }
    // The shadow is drawn by a twin at the shadows' depth (under the shots).
    void onEnter() override;
    void onExit() override;
    void visit(engine::Canvas& canvas, const engine::Affine& parentWorld) override;
    // Automation: takes no damage and is never destroyed; all else as usual.
    void setInvincible(bool on) { invincible_ = on; }
    bool isInvincible() const { return invincible_; }

    // ---- main gun ----
    void fireBullet(float dt);
    void addPower();
    int powerLevel() const { return powerLevel_; }

    // ---- power-ups ----
    void addItemKind(ITEM_KINDS kind);
    void usingHoldItem();
    void addItem(ITEM_KINDS kind);
    void itemUpdate(float dt);
    bool isExistItem(ITEM_KINDS kind) const;
    bool isShieldTaken() const { return isExistItem(ITEM_SHIELDTAKEN); }
    void removeItemByKind(ITEM_KINDS kind);
    void removeItemIndex(ITEM_KINDS kind);
    void removeAllItem();
    void addIronCurtain();
    void removeIronCurtain();
    void addWingMan();
    // Takes away the pair that was sent off; the flag falls only when no
    // newer pair has come in meanwhile.
    void removeWingMan(const std::weak_ptr<engine::Sprite>& left, const std::weak_ptr<engine::Sprite>& right);
    const std::shared_ptr<engine::Sprite>& leftWingman() const { return leftWingman_; }
    const std::shared_ptr<engine::Sprite>& rightWingman() const { return rightWingman_; }
    float superGunPhase() const { return superGunPhase_; }
    // The running power-up's clock; 0 when the kind is not running.
    float itemTimer(ITEM_KINDS kind) const;
    // The kinds of the item list, in order (ITEM_NONE for an ended entry not yet dropped).
    std::vector<ITEM_KINDS> items() const;

    // ---- read-outs (HUD, tests, dump) ----
    State state() const { return state_; }
    int hp() const { return data_.hp; }
    int fullHp() const { return baseData_.hp; }
    const PLAYER_DATA& data() const { return data_; }
    int attitudeIndex() const { return attitudeIndex_; }
    std::size_t bankingFrameCount() const { return frames_.size(); }
    bool isColorNormal() const { return flash_.isNormal(); }
    engine::Color3B frameColor() const;
    const std::shared_ptr<engine::Sprite>& shield() const { return shield_; }
    const std::shared_ptr<engine::Sprite>& shadow() const { return shadow_; }
    float gunAge() const { return age_; }
    float burstTimer() const { return burstTimer_; }
    float volleyTimer() const { return volleyTimer_.elapsed(); }
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    static constexpr float kVolleyInterval = 0.07f;  // between the main gun's volleys

    void fireVolley();
    void runMuzzleFlash();
    void tintFrames(engine::Color3B c);
    void startItem(ITEM_KINDS kind);
    RUNNING_POWER_UP* findItem(ITEM_KINDS kind);
    // A running power-up's clock: past its lifetime the entry ends (true). A
    // timed weapon also counts its shot interval and says whether it shoots
    // this frame; on the frame it ends it does not.
    bool itemExpires(RUNNING_POWER_UP& entry, const POWER_UP& row, float dt);
    bool weaponShoots(RUNNING_POWER_UP& entry, const POWER_UP& row, float dt);
    // The power-ups' weapons: one shot of the player on the battle layer.
    std::shared_ptr<CBullet> firePlayerBullet(const POWER_UP& row, engine::Vec2 direction, engine::Vec2 at);
    void addSideGlow(const std::shared_ptr<CBullet>& bullet);
    void showCurtainAura(bool on);
    void sendWingmenAway();
    bool enemyPresent() const;
    // Where a dropped power-up becomes a pickup on the battle layer.
    void dropPickup(ITEM_KINDS kind);

    // The plane holds only its own children strongly (pictures, shadow,
    // shield, the muzzle flash, the wingmen in place); a departing pair of
    // wingmen is held weakly, by its peel-off call-back alone.
    engine::Size win_;
    PLAYER_DATA data_;      // current: hit points change
    PLAYER_DATA baseData_;  // at creation: its hit points are the maximum
    std::vector<std::shared_ptr<engine::Sprite>> frames_;
    engine::Vec2 target_;
    float attitudeTimer_ = 0.f;
    int attitudeIndex_ = 0;
    std::shared_ptr<engine::Sprite> effect_;  // the explosion plays here
    State state_ = kConstructed;
    int powerLevel_ = 0;

    float superGunPhase_ = 0.f;  // carries over from one super gun to the next
    engine::Color3B baseColor_;
    std::shared_ptr<engine::Sprite> shield_;
    std::shared_ptr<engine::Sprite> curtainAura_;  // while the iron curtain runs
    std::shared_ptr<engine::Sprite> leftWingman_;
    std::shared_ptr<engine::Sprite> rightWingman_;

    std::shared_ptr<engine::Sprite> shadow_;
    std::weak_ptr<engine::Node> shadowTwin_;
    HitFlash flash_;
    std::shared_ptr<engine::Sprite> muzzleFlash_;
    std::vector<RUNNING_POWER_UP> items_;  // the running power-ups, in the order they started
    engine::Vec2 tilt_;
    float age_ = 0.f;
    IntervalTimer volleyTimer_{kVolleyInterval};
    float burstTimer_ = 0.f;
    bool invincible_ = false;
};
