/*
 * Runs a helicopter as a chain of timed steps: it drops into view, turns towards the player and
 * fires, repeats this for a few rounds, then flies up and away. onEnter starts the chain, and
 * nextAction picks each step from state_ and queues an action that calls it again at the end.
 * Beside the chain, UpdateEnemy moves the shadow, spins the propeller and tests for a ram. A fatal
 * hit in underAttack cancels the chain and plays the explosion instead. Both ways end in
 * kFinished, on which UpdateEnemy removes the node.
 */
#include "game/enemies/CHelicopterSprite.h"

#include <cstdio>
#include <functional>

#include "engine/actions/Actions.h"
#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "game/enemies/EnemyRules.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/AimAngle.h"
#include "game/rules/BattleTags.h"
#include "game/rules/CBattleField.h"
#include "game/state/CGlobalData.h"
#include "game/state/Music.h"

namespace {

constexpr float kEntryShare = 0.3f;  // of the window height, in 1 s
constexpr float kEntrySeconds = 1.f;
constexpr float kTurnSeconds = 0.5f;
constexpr float kNoseUpSeconds = 1.f;
constexpr float kNoseUp = 180.f;
constexpr float kExitSeconds = 1.5f;
constexpr int kLastSalvo = 2;  // a counter above this after a turn means the salvos are done
constexpr float kRocketPause = 1.f;
constexpr float kPropellerSpin = 180.f;  // degrees per second
constexpr float kPropellerHeight = 0.36f;
constexpr float kHudStrip = 70.f;
constexpr float kExplosionFrameDelay = 0.1f;
constexpr float kVolleySpread = 25.f;  // degrees either side of the nose
constexpr float kVolleySpeed = 300.f;
constexpr int kAimedMode = 2;

const engine::Vec2 kCentre{CHelicopterSprite::kSize.width * 0.5f, CHelicopterSprite::kSize.height * 0.5f};

}  // namespace

std::shared_ptr<CHelicopterSprite> CHelicopterSprite::createHeli(ENEMY_KINDS kind, FLY_DATA data) {
    auto h = std::make_shared<CHelicopterSprite>();
    h->attitude_ = data.attitude;
    h->startPoint_ = data.point;
    h->time_ = data.time;
    h->flyKind_ = data.kind;
    h->createHeliSprite(kind);
    h->setTag(Tag::Helicopter);
    return h;
}

// Hit points and attack stay as getDataByKind returns them; the raise for later levels that
// CEnemySprite adds is not applied here.
void CHelicopterSprite::createHeliSprite(ENEMY_KINDS kind) {
    win_ = engine::kScreenSize;
    data_ = CGlobalData::getSingleton()->getDataByKind(kind);
    setContentSize(kSize);

    // A missing picture leaves an empty sprite: the helicopter still flies,
    // fires and can be shot down, it only draws nothing.
    char name[32];
    std::snprintf(name, sizeof name, "NPC_Plane%02d.png", data_.picture);
    auto body = engine::Sprite::createWithFrameName(name);
    body->setPosition(kCentre);
    addChild(body);
    auto propeller = engine::Sprite::createWithFrameName("Propeller.png");
    const engine::Size bs = body->contentSize();
    propeller->setPosition(bs.width * 0.5f, bs.height * kPropellerHeight);
    body->addChild(propeller);
    auto effect = engine::Sprite::create();
    effect->setPosition(kCentre);
    addChild(effect);
    body_ = body;
    propeller_ = propeller;
    effect_ = effect;

    setPosition(startPoint_);
    setAnchorPoint({0.5f, 0.5f});
    volleyGap_ = 0.25f;
    scheduleUpdate();
}

void CHelicopterSprite::onEnter() {
    createHeliShadow();
    state_ = kEntering;
    runThen(engine::MoveBy::create(kEntrySeconds, {0.f, -kEntryShare * win_.height}));
    // Starting the count at 1 gives this kind one round fewer than a count starting at 0.
    if (data_.kind == ENEMY_HELI_02) salvo_ = 1;
}

void CHelicopterSprite::onExit() {
    enemy_rules::removeShadow(shadow_);
}

void CHelicopterSprite::runThen(engine::FiniteTimeActionPtr step) {
    runAction(engine::Sequence::create(std::move(step),
                                       engine::CallFunc::create(engine::weakCall(this, &CHelicopterSprite::nextAction))));
}

// Each case has to queue the next call itself, or the chain stops there, as it does when no player
// is found. kEntering is used again between rounds, so the helicopter aims afresh at where the
// player is by then.
void CHelicopterSprite::nextAction() {
    switch (state_) {
    case kEntering: {
        auto player = battlePlayer(*this);
        if (!player) return;  // keeps hovering
        state_ = kTurned;
        runThen(engine::RotateTo::create(kTurnSeconds, enemy_rules::noseDownHeading(position(), player->position())));
        break;
    }
    case kTurned: {
        // The counter is tested before it is raised, and the round is fired either way. From 1,
        // two rounds raise it to 2 and 3, and a third finds it above the limit, still fires and
        // leads to kDone.
        if (salvo_ > kLastSalvo) {
            state_ = kDone;
        } else {
            state_ = kEntering;
            ++salvo_;
        }
        auto fire = engine::CallFunc::create(engine::weakCall(this, &CHelicopterSprite::fireBullet));
        auto next = engine::CallFunc::create(engine::weakCall(this, &CHelicopterSprite::nextAction));
        // ENEMY_HELI_01 fires two volleys, volleyGap_ apart, and goes on right after the second;
        // otherwise a single rocket is followed by a pause of one second.
        if (data_.kind == ENEMY_HELI_01) {
            auto again = engine::CallFunc::create(engine::weakCall(this, &CHelicopterSprite::fireBullet));
            runAction(engine::Sequence::create(fire, engine::DelayTime::create(volleyGap_), again, next));
        } else {
            runAction(engine::Sequence::create(fire, engine::DelayTime::create(kRocketPause), next));
        }
        break;
    }
    case kDone:
        state_ = kLeaving;
        runAction(engine::Sequence::create(
            engine::RotateTo::create(kNoseUpSeconds, kNoseUp), engine::MoveTo::create(kExitSeconds, {position().x, win_.height}),
            engine::CallFunc::create(engine::weakCall(this, &CHelicopterSprite::nextAction))));
        break;
    case kLeaving: state_ = kFinished; break;
    default: break;
    }
}

void CHelicopterSprite::fireBullet() {
    engine::NodePtr parent = this->parent();
    if (!parent) return;
    if (data_.kind == ENEMY_HELI_01) {
        volley_.mode = kAimedMode;
        volley_.speed = kVolleySpeed;
        volley_.damage = data_.attack;
        const float nose = rotation() + 180.f;  // the picture's nose points down at rotation 0
        // At rotation 0 the three headings are 180, 155 and 205 degrees.
        for (float turn : {0.f, -kVolleySpread, kVolleySpread}) {
            volley_.direction = directionOf(nose + turn);
            enemy_rules::fireEnemyBullet(*parent, volley_, BULLET_04, position());
        }
        return;
    }
    // The rocket starts to the left whichever way the nose points.
    enemy_rules::fireEnemyRocket(*parent, {-1.f, 0.f}, data_.attack, position());
}

void CHelicopterSprite::UpdateEnemy(float dt) {
    // Tested first and left at once, because removeFromParent may release the last reference to
    // the helicopter.
    if (state_ == kFinished) {
        removeFromParent(true);
        return;
    }
    // Relies on the flying states being numbered below kExploding, as boundPlayer and underAttack
    // do.
    if (state_ < kExploding) {
        if (auto shadow = shadow_.lock()) enemy_rules::followShadow(*shadow, *this, kSize.width);
        if (auto propeller = propeller_.lock()) propeller->setRotation(propeller->rotation() + dt * kPropellerSpin);
        boundPlayer();
    }
    flash_.update(dt, [this](engine::Color3B c) { tintBody(c); });
}

// Contact does not destroy the helicopter, unlike a CEnemySprite plane, so the test runs again on
// the next frame and a player who stays in contact can be hurt again.
void CHelicopterSprite::boundPlayer() {
    if (state_ >= kExploding) return;
    if (auto player = enemy_rules::rammedPlayer(*this)) player->underAttack(data_.attack + kContactDamage);
}

bool CHelicopterSprite::isInScene() const {
    return enemy_rules::isInPlayArea(boundingBox(), win_, kHudStrip);
}

void CHelicopterSprite::underAttack(int damage) {
    if (state_ >= kExploding) return;
    auto body = body_.lock();
    flash_.hit(body ? body->color() : engine::Color3B::white(), [this](engine::Color3B c) { tintBody(c); });
    data_.hp -= damage;
    if (data_.hp >= 0) return;  // exactly 0 still flies

    Music::playExplode2Effect();
    data_.hp = 0;
    // Set before the scoring, so later hits return at the top and the kill counts once.
    state_ = kExploding;
    // The effect sprite hangs on the node, not on the body, so hiding the body does not hide the
    // explosion.
    if (body) body->setVisible(false);
    if (auto propeller = propeller_.lock()) propeller->setVisible(false);
    CGlobalData* g = CGlobalData::getSingleton();
    g->addScore(data_.score);
    g->addDesAirScore(flyKind_);
    if (engine::NodePtr parent = this->parent()) enemy_rules::showKillPopups(*parent, position(), 3, kSize.height);
    enemy_rules::removeShadow(shadow_);
    stopAllActions();  // no volley after the kill
    runHeliEffect();
}

void CHelicopterSprite::createHeliShadow() {
    if (shadow_.lock()) return;
    shadow_ = enemy_rules::addShadow(*this, "Shadow_H.png", kSize.width);
}

void CHelicopterSprite::tintBody(engine::Color3B c) {
    if (auto body = body_.lock()) body->setColor(c);
}

void CHelicopterSprite::runHeliEffect() {
    auto effect = effect_.lock();
    if (!effect) return;
    enemy_rules::runExplosion(*effect, "Explode01_", kExplosionFrameDelay,
                              engine::weakCall(this, [](CHelicopterSprite& h) { h.removeHeliSelf(); }));
}

// Follows a kill; a helicopter that flies away reaches kFinished through nextAction and drops
// nothing. The removal waits for UpdateEnemy, outside the explosion's own callback.
void CHelicopterSprite::removeHeliSelf() {
    if (engine::NodePtr parent = this->parent()) enemy_rules::dropItemChance(*parent, position());
    state_ = kFinished;
}

void CHelicopterSprite::dumpState(skybolt::JsonWriter& out) const {
    out.field("state", state_);
    out.field("kind", data_.kind);
    out.field("hp", data_.hp);
    out.field("salvo", salvo_);
}
