/*
 * Drives a ground unit that scrolls down with the map, aims its turret at the plane and fires in
 * bursts. createArmy stores the landing data and builds the sprites; units with a hatch wait in
 * kOpening until its animation ends, the others start in kActive. UpdateEnemy then does the
 * firing, turning, scrolling and removal, while underAttack swaps the hull for the wreck and
 * starts the explosion. The wreck keeps scrolling and is taken out once it is below the screen.
 */
#include "game/enemies/CArmySprite.h"

#include <cstdio>
#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "game/enemies/EnemyRules.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/AimAngle.h"
#include "game/rules/BattleTags.h"
#include "game/rules/CBattleField.h"
#include "game/state/CGlobalData.h"
#include "game/state/Music.h"
#include "game/state/Random.h"

namespace {

// Numbers in the second field of the picture names. The hatch animation runs from 10 to 41, which
// is 32 pictures or 6.4 s at 0.2 s each if all are present.
enum Picture { kHull = 1, kHullVariant = 2, kTurret = 3, kWreck = 4, kWreckVariant = 5, kHatchFirst = 10,
               kHatchLast = 41, kHatchOpen = 16 };

// Where each kind's turret sits on the hull (fractions of the hull's size)
// and the point it turns about.
struct Turret {
    engine::Vec2 at;
    // A fraction of the turret's own size, not the hull's. 0.75 puts the pivot three quarters of
    // the way up, so the longer part hangs below it.
    engine::Vec2 anchor;
};
// Indexed directly by ARMY_KINDS, so the eight entries must keep the order of ARMY_TANK_01 to
// ARMY_TANK_08.
constexpr Turret kTurrets[] = {
    {{0.5f, 0.4f}, {0.5f, 0.75f}}, {{0.5f, 0.5f}, {0.5f, 0.714f}}, {{0.75f, 0.7f}, {0.5f, 0.78f}},
    {{0.75f, 0.5f}, {0.5f, 0.68f}}, {{0.55f, 0.5f}, {0.5f, 0.7f}}, {{0.5f, 0.5f}, {0.5f, 0.7f}},
    {{0.5f, 0.5f}, {0.5f, 0.5f}},  {{0.5f, 0.5f}, {0.5f, 0.5f}},
};

constexpr double kVariantChance = 0.5;
constexpr float kHatchFrameDelay = 0.2f;
constexpr float kExplosionFrameDelay = 0.1f;
constexpr float kBurstPause = 2.f;    // active time before the bursts start, and between them
constexpr float kShotInterval = 0.5f;
constexpr int kShotsPerBurst = 1;     // a counter above this ends the burst
constexpr float kShellSpeed = 300.f;
constexpr int kAimedMode = 2;
constexpr float kMuzzle = 48.f;       // below the centre, turned with the turret
constexpr float kHudStrip = 70.f;
constexpr int kRocketShot = 2;        // the rocket tank fires on the second shot of each pair

const engine::Vec2 kCentre{CArmySprite::kSize.width * 0.5f, CArmySprite::kSize.height * 0.5f};

// Picture 3 and number 16 give NPC_Tank03_16.png. Longer numbers widen the name, and snprintf cuts
// it at the buffer's end.
std::string frameName(int picture, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "NPC_Tank%02d_%02d.png", picture, n);
    return name;
}

bool hasHatch(int kind) { return kind == ARMY_TANK_03 || kind == ARMY_TANK_04; }
// Relies on the kinds being consecutive. ARMY_TANK_07 and ARMY_TANK_08 keep their turret at its
// starting rotation, though their shells are still aimed.
bool turretTracks(int kind) { return kind >= ARMY_TANK_01 && kind <= ARMY_TANK_06; }

}  // namespace

std::shared_ptr<CArmySprite> CArmySprite::createArmy(ARMY_KINDS kind, LAND_DATA data) {
    auto a = std::make_shared<CArmySprite>();
    // The landing data goes in before createArmySprite, which places the unit at startPoint_.
    a->startPoint_ = data.point;
    a->time_ = data.time;
    a->landKind_ = data.kind;
    a->createArmySprite(kind);
    a->setTag(Tag::Army);
    return a;
}

void CArmySprite::createArmySprite(ARMY_KINDS kind) {
    win_ = engine::kScreenSize;
    data_ = CGlobalData::getSingleton()->getDataByKind(kind);
    setContentSize(kSize);
    fireTimer_.setLimit(kShotInterval);
    // ARMY_TANK_02 has the variant in every case, ARMY_TANK_01 by chance. Short-circuiting means
    // that no other kind draws a random number here.
    variant_ = kind == ARMY_TANK_02 || (kind == ARMY_TANK_01 && randomUnit() > kVariantChance);

    // A missing picture leaves an empty sprite: the unit still scrolls, fires
    // and can be destroyed, it only draws nothing.
    auto hull = engine::Sprite::createWithFrameName(frameName(data_.picture, variant_ ? kHullVariant : kHull));
    hull->setPosition(kCentre);
    addChild(hull);
    auto turret = engine::Sprite::createWithFrameName(frameName(data_.picture, kTurret));
    const bool known = kind >= ARMY_TANK_01 && kind <= ARMY_TANK_08;
    // A kind outside the table must not index it and gets a default Turret instead.
    const Turret t = known ? kTurrets[kind] : Turret{};
    const engine::Size hs = hull->contentSize();
    turret->setAnchorPoint(t.anchor);
    turret->setPosition(hs.width * t.at.x, hs.height * t.at.y);
    hull->addChild(turret);
    auto wreck = engine::Sprite::createWithFrameName(frameName(data_.picture, variant_ ? kWreckVariant : kWreck));
    wreck->setPosition(kCentre);
    wreck->setVisible(false);
    addChild(wreck);
    auto effect = engine::Sprite::create();
    effect->setPosition(kCentre);
    addChild(effect);
    // The members are weak handles and the node tree owns the sprites, so each use locks its
    // handle and copes with an empty one.
    hull_ = hull;
    turret_ = turret;
    wreck_ = wreck;
    effect_ = effect;
    setPosition(startPoint_);
    setAnchorPoint({0.5f, 0.5f});

    state_ = kActive;
    if (hasHatch(kind)) {
        addArmyCap();
        // Holds back the bursts, since burstTimer_ grows in kActive alone. The unit can already be
        // hit and destroyed while the hatch opens.
        state_ = kOpening;
    }
    scheduleUpdate();
}

void CArmySprite::addArmyCap() {
    auto hatch = engine::Sprite::create();
    hatch->setPosition(kCentre);
    addChild(hatch);
    hatch_ = hatch;
    std::vector<engine::SpriteFramePtr> frames;
    for (int n = kHatchFirst; n <= kHatchLast; ++n) {
        engine::SpriteFramePtr f = engine::SpriteFrameCache::shared().frameByName(frameName(data_.picture, n));
        // The first gap in the numbering ends the animation, so a kind may have fewer pictures
        // than the range allows.
        if (!f) break;
        frames.push_back(std::move(f));
    }
    auto opening = engine::Animation::create(std::move(frames), kHatchFrameDelay, true);
    hatch->runAction(engine::Sequence::create(
        engine::Animate::create(std::move(opening)),
        engine::CallFunc::create(engine::weakCall(this, &CArmySprite::openArmyCapCall))));
}

void CArmySprite::openArmyCapCall() {
    if (state_ != kOpening) return;  // destroyed meanwhile: the wreck stays
    state_ = kActive;
    if (auto hatch = hatch_.lock()) hatch->setDisplayFrameByName(frameName(data_.picture, kHatchOpen));
}

void CArmySprite::UpdateEnemy(float dt) {
    if (state_ == kActive) {
        burstTimer_ += dt;
        if (burstTimer_ > kBurstPause) JetBullet(dt);
    }
    // Half the height below the bottom edge means the whole unit is out of sight. The scrolling
    // step below sets kFinished there for intact units too, and the next frame removes them
    // without score or drop.
    if (state_ == kFinished && position().y < -kSize.height * 0.5f) {
        removeFromParent(true);
        return;
    }
    // Compares states by number, so the order of the state constants matters to this test.
    if (state_ <= kActive && turretTracks(data_.kind)) {
        auto player = battlePlayer(*this);
        auto turret = turret_.lock();
        if (player && turret) turret->setRotation(enemy_rules::noseDownHeading(position(), player->position()));
    }
    // The unit rides on the ground: it scrolls with the map in every state.
    if (position().y > -kSize.height * 0.5f) setPosition(position() + engine::Vec2{0.f, -1.f} * dt * data_.speed);
    else state_ = kFinished;
    flash_.update(dt, [this](engine::Color3B c) { tintTurret(c); });
}

void CArmySprite::JetBullet(float dt) {
    if (!fireTimer_.tick(dt)) return;
    // Trace: the first two ticks fire shots 1 and 2. On the third the counter is 2, above 1, so
    // the pause restarts and the counter returns to 0, yet this tick still fires, as shot 1. The
    // burst after the pause therefore opens with shot 2, the one on which the rocket tank fires.
    if (burstShots_ > kShotsPerBurst) {
        burstTimer_ = 0.f;
        burstShots_ = 0;
    }
    const int n = ++burstShots_;
    auto player = battlePlayer(*this);
    if (!player) return;  // nothing to aim at: the shot is skipped, the rhythm goes on
    const engine::Vec2 toPlayer = (player->position() - position()).normalized();
    if (data_.kind != ARMY_TANK_02) fireShell(toPlayer);
    else if (n == kRocketShot) fireRocket(toPlayer);
}

void CArmySprite::fireShell(engine::Vec2 toPlayer) {
    engine::NodePtr parent = this->parent();
    if (!parent) return;
    BULLET_DATA shell;
    shell.mode = kAimedMode;
    shell.speed = kShellSpeed;
    shell.direction = toPlayer;
    shell.damage = data_.attack;
    // (0, -48) turned clockwise with the turret: the muzzle of a nose-down barrel.
    auto turret = turret_.lock();
    // At turret rotation 0 this is heading 180, giving (0, -48); at 90 it is heading 270, giving
    // (-48, 0). The shell's direction is toPlayer, measured from the unit's centre and not from
    // the muzzle.
    const engine::Vec2 muzzle = directionOf((turret ? turret->rotation() : 0.f) + 180.f) * kMuzzle;
    enemy_rules::fireEnemyBullet(*parent, shell, BULLET_03, position() + muzzle);
}

void CArmySprite::fireRocket(engine::Vec2 toPlayer) {
    engine::NodePtr parent = this->parent();
    if (!parent) return;
    enemy_rules::fireEnemyRocket(*parent, toPlayer, data_.attack, position());
}

bool CArmySprite::isArmyInScene() const {
    return enemy_rules::isInPlayArea(boundingBox(), win_, kHudStrip);
}

void CArmySprite::underAttack(int damage) {
    // Also keeps the score, the popups and the explosion to one time per unit, as state_ changes
    // before any of them.
    if (state_ == kDestroyed || state_ == kFinished) return;
    data_.hp -= damage;
    auto turret = turret_.lock();
    flash_.hit(turret ? turret->color() : engine::Color3B::white(), [this](engine::Color3B c) { tintTurret(c); });
    // With 20 points left, a hit of 20 leaves 0 and the unit fights on; the next hit of 1 gives -1
    // and destroys it.
    if (data_.hp >= 0) return;  // exactly 0 still stands

    data_.hp = 0;
    state_ = kDestroyed;
    if (turret) turret->setVisible(false);
    if (auto hull = hull_.lock()) hull->setVisible(false);
    if (auto hatch = hatch_.lock()) {
        hatch->stopAllActions();  // a wreck never opens its hatch
        hatch->setVisible(false);
    }
    if (auto wreck = wreck_.lock()) wreck->setVisible(true);
    CGlobalData* g = CGlobalData::getSingleton();
    g->addScore(data_.score);
    Music::playExplode2Effect();
    // Counted under the kind from the landing data, which is kept apart from data_.kind.
    g->addDesArmyScore(landKind_);
    if (engine::NodePtr parent = this->parent()) enemy_rules::showKillPopups(*parent, position(), 3, kSize.height);
    runArmyEffect();
}

void CArmySprite::tintTurret(engine::Color3B c) {
    if (auto turret = turret_.lock()) turret->setColor(c);
}

void CArmySprite::runArmyEffect() {
    auto effect = effect_.lock();
    // Without the effect sprite removeArmySelf is not called; state_ stays kDestroyed until the
    // unit has scrolled out at the bottom.
    if (!effect) return;
    enemy_rules::runExplosion(*effect, "Explode02_", kExplosionFrameDelay,
                              engine::weakCall(this, [](CArmySprite& a) { a.removeArmySelf(); }));
}

// Called at the explosion's end. It removes nothing itself: it may drop an item and marks the unit
// kFinished, and the wreck rides on until UpdateEnemy takes it out below the screen.
void CArmySprite::removeArmySelf() {
    if (engine::NodePtr parent = this->parent()) enemy_rules::dropItemChance(*parent, position());
    state_ = kFinished;
}

void CArmySprite::dumpState(skybolt::JsonWriter& out) const {
    out.field("state", state_);
    out.field("kind", data_.kind);
    out.field("hp", data_.hp);
    out.field("burstShots", burstShots_);
    // For an active unit, a value up to kBurstPause means it is waiting; above that a burst is
    // running.
    out.field("burstTimer", burstTimer_);
}
