#pragma once
// FightingBoss: the life cycle every fighting boss shares, from its arrival to
// its removal: the entry, the stage machine (stage one, a transition, stage
// two, ...), the hit contract and its red flash, the explosion chain that ends
// a broken stage, death, removal, the escorts and the dump. A boss class adds
// its parts, its patterns and what happens in each of its stages; its file
// reads in time: the entry, stage one and its break, stage two, ..., death.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/bosses/BossEscorts.h"
#include "game/bosses/BossRules.h"
#include "game/rules/BattleTags.h"
#include "game/rules/CBossIdentity.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHittable.h"
#include "game/rules/HitFlash.h"

class FightingBoss : public engine::Node, public CHittable, public CDumpable, public CBossIdentity {
public:
    // What each boss's createBoss does: the boss made, set up and tagged as the boss.
    template <class B>
    static std::shared_ptr<B> make() {
        auto boss = std::make_shared<B>();
        boss->createBossSprite();
        boss->setTag(Tag::Boss);
        return boss;
    }

    // The warning, the window size, life state Created and UpdateBoss every
    // frame (the scheduler starts once the boss enters the scene).
    void createBossSprite();

    void onExit() override { removeAllChildren(true); }
    void UpdateBoss(float dt);  // the stage's patterns, the flash, the escorts

    bool isCheck() const override;                 // stages one, two and three
    engine::Rect getCurBoundbox() const override;  // the current target part's box; empty without one
    void underAttack(int damage) override;         // the flash, the hit points, a break or death
    BOSS_KINDS bossKind() const override { return kind_; }
    void dumpState(skybolt::JsonWriter& out) const override;

    void CallbackBoss();    // the end of the entry or of a transition: the next stage starts
    void runBossEffect();   // the explosion chain of a broken stage or of death
    void CallbackEffect();  // the chain has ended: the next stage, or the boss goes
    void removeBossSelf();  // the boss leaves the battle and the fight is over

    // ---- read-outs (tests, dump) ----
    BossLife lifeState() const { return life_; }
    BossStage stage() const { return stage_; }
    int stages() const { return stages_; }  // stages fought: two or three
    int hitPoints() const { return hp_; }
    bool isColorNormal() const { return flash_.isNormal(); }
    engine::Color3B flashColour() const;  // what the flash's parts show now
    const std::shared_ptr<engine::Sprite>& base() const { return base_; }
    const std::shared_ptr<engine::Sprite>& effectHolder() const { return effect_; }
    std::shared_ptr<engine::Sprite> target() const { return target_.lock(); }

protected:
    // The level's music stops as the boss is made.
    FightingBoss(BOSS_KINDS kind, int stages);

    // ---- what each boss adds ----
    // The stages' starts, from CallbackBoss: each starts its stage's loops and
    // names its target part; the life cycle then sets the stage.
    virtual void startStageOne() = 0;
    virtual void startStageTwo() = 0;
    virtual void startStageThree() {}
    // A stage's hit points are gone and another stage follows: the transition's
    // stage is set and stage one's movement has stopped; the boss gives the next
    // stage's hit points, shows the damage and starts its chain.
    virtual void breakStageOne() = 0;
    virtual void breakStageTwo() {}
    // Death's own part (damaged pictures), before all actions stop and the chain starts.
    virtual void showDeath() {}
    // The stage's timed patterns, each frame before the flash and the escorts.
    virtual void updateStage(float dt) { (void)dt; }
    // Whether a hit in the current stage costs hit points (it always flashes).
    virtual bool takesDamage() const { return true; }
    // The parts the red flash tints: the current target part unless the boss names others.
    virtual std::vector<std::shared_ptr<engine::Sprite>> flashParts() const;
    // The explosion chain, `done` at its end: on the current target part unless the boss plays its own.
    virtual void playChain(std::function<void()> done);
    virtual bool shrinksWhileDying() const { return true; }
    // After death's chain: hidden, and removed a second later.
    virtual void afterLastChain();

    // ---- what the life cycle gives them ----
    // The base picture `frame` at the centre of a boss of `size` (anchored at its centre), at depth `z`.
    void addBase(engine::Size size, const std::string& frame, int z = 0);
    void addGroundShadow(const std::string& frame);
    // The effect holder at the base's centre.
    void addEffectHolder(int z);
    // Stage one's hit points, stage Entering, the boss music, then `moves`
    // followed by CallbackBoss.
    void beginEntry(int hp, std::vector<engine::FiniteTimeActionPtr> moves);
    // The movement of stage one, kept so that its break can stop it.
    void runStageOneMove(engine::ActionPtr move);
    void setTarget(const std::shared_ptr<engine::Sprite>& part) { target_ = part; }
    void setHitPoints(int hp) { hp_ = hp; }
    // Death: stage Destroyed, life Dying, showDeath, all actions stop, the chain.
    void die();
    engine::Size winSize() const { return win_; }

private:
    void endStage();
    void tint(engine::Color3B c);

    const BOSS_KINDS kind_;
    const int stages_;
    engine::Size win_;
    BossLife life_ = BossLife::None;
    BossStage stage_ = BossStage::None;
    int hp_ = 0;
    std::shared_ptr<engine::Sprite> base_;
    std::shared_ptr<engine::Sprite> effect_;
    std::weak_ptr<engine::Sprite> target_;
    engine::ActionPtr stageOneMove_;
    HitFlash flash_;
    BossEscorts escorts_;
};
