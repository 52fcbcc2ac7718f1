#pragma once
// CItemSprite: a pickup. It bounces inside the screen under the HUD strip for
// ten seconds, shrinking as it ages; the player's plane collects it by
// touching it: health and extra lives act at once, every other kind goes to
// the plane's power-ups. Each collection shows its label and plays the item
// sound.

#include <memory>

#include "engine/core/Sprite.h"
#include "game/rules/CDumpable.h"
#include "game/state/ItemKinds.h"

class CPlayerSprite;

class CItemSprite : public engine::Sprite, public CDumpable {
public:
    enum State { kNew = 0, kActive = 1, kFinished = 2 };
    static constexpr float kLifeSeconds = 10.f;
    static constexpr float kHudStrip = 60.f;

    // A pickup of `kind`; ITEM_NONE picks one at random.
    static std::shared_ptr<CItemSprite> createItem(ITEM_KINDS kind);
    void initSprite(ITEM_KINDS kind);
    static ITEM_KINDS ItemRandom();

    void onEnter() override;
    void update(float dt) override { UpdateItem(dt); }
    void UpdateItem(float dt);
    void LogicOfCollision();
    // What touching a pickup of `kind` does for the plane: its effect, its
    // label at `where` on the plane's layer, the item sound. Unknown kinds do nothing.
    static void collect(ITEM_KINDS kind, CPlayerSprite& plane, engine::Vec2 where);

    int state() const { return state_; }
    ITEM_KINDS kind() const { return kind_; }
    float age() const { return age_; }
    engine::Vec2 velocity() const { return velocity_; }
    void setVelocity(engine::Vec2 v) { velocity_ = v; }
    void dumpState(skybolt::JsonWriter& out) const override;

private:
    engine::Size win_;
    int state_ = kNew;
    ITEM_KINDS kind_ = ITEM_NONE;
    float age_ = 0.f;
    int shrinkCount_ = 0;
    engine::Vec2 velocity_;
};
