/*
 * Runs a boss fight as a state machine on stage_ and leaves parts and patterns to virtual hooks.
 * The boss builds its base and effect holder, then calls beginEntry, whose last action is
 * CallbackBoss; that starts stage one. From there underAttack drains hp_ until endStage breaks the
 * stage or ends the fight through die. A break hook sets new hit points and starts the chain,
 * which returns through CallbackEffect to CallbackBoss, or to the finale after death.
 */
#include "game/bosses/FightingBoss.h"

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
#include "engine/runtime/Director.h"
#include "game/bosses/BossExplosion.h"
#include "game/bosses/BossFinale.h"

FightingBoss::FightingBoss(BOSS_KINDS kind, int stages) : kind_(kind), stages_(stages) { bossStopsLevelMusic(); }

void FightingBoss::createBossSprite() {
    bossWarning();
    win_ = engine::Director::shared().winSize();
    life_ = BossLife::Created;
    schedule(&FightingBoss::UpdateBoss, "boss");
}

// Has to run before addEffectHolder, which reads base_. The content size is set ahead of
// addGroundShadow, which places the shadow by it.
void FightingBoss::addBase(engine::Size size, const std::string& frame, int z) {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    base_ = engine::Sprite::createWithFrameName(frame);
    base_->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(base_, z);
    addGroundShadow(frame);
}

// The boss's whole picture in black, faint, below and to the right of it: the
// shadow it casts on the ground, under every part. Drawing only.
void FightingBoss::addGroundShadow(const std::string& frame) {
    constexpr float kShadowScale = 0.85f;
    constexpr engine::Vec2 kShadowShift{0.14f, -0.2f};  // of the boss's size
    constexpr uint8_t kShadowOpacity = 84;
    constexpr int kBelowEveryPart = -1000;
    auto shadow = engine::Sprite::createWithFrameName(frame);
    const engine::Size size = contentSize();
    // A boss of 70 by 253 has its base at (35, 126.5) and its shadow at (0.64 * 70, 0.3 * 253) =
    // (44.8, 75.9).
    shadow->setPosition(size.width * (0.5f + kShadowShift.x), size.height * (0.5f + kShadowShift.y));
    shadow->setScale(kShadowScale);
    shadow->setColor({0, 0, 0});
    shadow->setOpacity(kShadowOpacity);
    addChild(shadow, kBelowEveryPart);
}

void FightingBoss::addEffectHolder(int z) {
    effect_ = engine::Sprite::create();
    effect_->setPosition(base_->position());
    addChild(effect_, z);
}

void FightingBoss::beginEntry(int hp, std::vector<engine::FiniteTimeActionPtr> moves) {
    hp_ = hp;
    target_.reset();
    stage_ = BossStage::Entering;
    bossStartsMusic();
    // Appended here, so even an empty list of moves leads on to stage one. CallbackBoss chooses by
    // stage_, which must be Entering by then.
    moves.push_back(engine::CallFunc::create(engine::weakCall(this, &FightingBoss::CallbackBoss)));
    runAction(engine::Sequence::create(std::move(moves)));
}

void FightingBoss::runStageOneMove(engine::ActionPtr move) { stageOneMove_ = runAction(std::move(move)); }

// ---- every frame ---------------------------------------------------------------------

void FightingBoss::UpdateBoss(float dt) {
    updateStage(dt);
    flash_.update(dt, [&](engine::Color3B c) { tint(c); });
    escorts_.update(dt, *this);
}

bool FightingBoss::isCheck() const {
    return stage_ == BossStage::StageOne || stage_ == BossStage::StageTwo || stage_ == BossStage::StageThree;
}

engine::Rect FightingBoss::getCurBoundbox() const { return partBoxInLayer(*this, target_.lock().get()); }

// ---- hits and the flash ----------------------------------------------------------------

void FightingBoss::underAttack(int damage) {
    // endStage leaves the fighting stage before its hooks run, so a second bullet in the same
    // frame is turned away here and cannot break the stage twice.
    if (!isCheck()) return;
    flash_.hit(flashColour(), [&](engine::Color3B c) { tint(c); });
    if (!takesDamage()) return;
    hp_ -= damage;
    if (hp_ > 0) return;
    endStage();
}

std::vector<std::shared_ptr<engine::Sprite>> FightingBoss::flashParts() const {
    if (auto part = target_.lock()) return {part};
    return {};
}

engine::Color3B FightingBoss::flashColour() const {
    // A boss may list a part that does not exist yet, such as an empty base(), so null entries are
    // passed over and the first real one speaks for all.
    for (const auto& part : flashParts())
        if (part) return part->color();
    return engine::Color3B::white();
}

void FightingBoss::tint(engine::Color3B c) {
    for (const auto& part : flashParts())
        if (part) part->setColor(c);
}

// ---- the stage machine -----------------------------------------------------------------

void FightingBoss::CallbackBoss() {
    if (stage_ == BossStage::Entering) {
        // The hook runs while stage_ still holds the old value, so isCheck stays false until the
        // new stage's target and loops are set up.
        startStageOne();
        life_ = BossLife::Fighting;
        stage_ = BossStage::StageOne;
    } else if (stage_ == BossStage::FirstTransition) {
        startStageTwo();
        stage_ = BossStage::StageTwo;
    } else if (stage_ == BossStage::SecondTransition) {
        startStageThree();
        stage_ = BossStage::StageThree;
    }
}

// The hit points of a stage are gone: its break, or death after the last stage.
void FightingBoss::endStage() {
    // With two stages, running out of hit points in StageTwo is death; with three it leads to
    // SecondTransition.
    const BossStage last = stages_ == 3 ? BossStage::StageThree : BossStage::StageTwo;
    if (stage_ == last) {
        die();
    } else if (stage_ == BossStage::StageOne) {
        stage_ = BossStage::FirstTransition;
        // Empty if the boss gave no movement to runStageOneMove. Other actions on the boss run on.
        if (stageOneMove_) stopAction(stageOneMove_);
        stageOneMove_.reset();
        breakStageOne();
    } else {
        stage_ = BossStage::SecondTransition;
        breakStageTwo();
    }
}

void FightingBoss::die() {
    stage_ = BossStage::Destroyed;
    life_ = BossLife::Dying;
    showDeath();
    // The chain and the shrinking start after this, since whatever they run on the boss itself
    // would be stopped too.
    stopAllActions();
    runBossEffect();
}

// ---- the chain, and the end ------------------------------------------------------------

void FightingBoss::runBossEffect() {
    // Has to come while target_ still names the part: by default tint finds it through flashParts,
    // and CallbackEffect clears it later.
    flash_.endNow([&](engine::Color3B c) { tint(c); });
    playChain(engine::weakCall(this, &FightingBoss::CallbackEffect));
    if (life_ == BossLife::Dying && shrinksWhileDying()) shrinkWhileDying(*this);
}

void FightingBoss::playChain(std::function<void()> done) {
    runExplosionChainOn(*effect_, target_.lock().get(), std::move(done));
}

void FightingBoss::CallbackEffect() {
    if (stage_ == BossStage::Destroyed) {
        showBossFinale(*this);
        afterLastChain();
        return;
    }
    // Cleared before CallbackBoss, because the next stage's start hook names its own target and a
    // later reset would wipe it.
    target_.reset();
    CallbackBoss();
}

void FightingBoss::afterLastChain() { hideThenRemove(*this, engine::weakCall(this, &FightingBoss::removeBossSelf)); }

void FightingBoss::removeBossSelf() {
    life_ = BossLife::Removed;
    leaveBattle(*this);
}

void FightingBoss::dumpState(skybolt::JsonWriter& out) const {
    dumpBossState(out, kind_, static_cast<int>(life_), static_cast<int>(stage_), hp_, target_.lock().get(),
                  getCurBoundbox());
}
