/*
 * Builds an enemy plane from a script entry, gives it one movement action for its whole flight,
 * and handles its shots, collisions and death. createEnemy copies the script data before
 * createEnemySprite loads the table data and frames, since startPath needs both. While the plane
 * flies, UpdateEnemy fires and tests for a ram each frame, and the end of the path calls
 * Callfinish. A hit or a ram can lead to die, which stops the path and starts the explosion; its
 * end sets kFinished, and UpdateEnemy then removes the node.
 */
#include "game/enemies/CEnemySprite.h"

#include <cstdio>
#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "game/enemies/EnemyRules.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/BankingFrames.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleZOrder.h"
#include "game/rules/CBattleField.h"
#include "game/state/CGlobalData.h"
#include "game/state/LevelRules.h"
#include "game/state/Music.h"
#include "game/state/Random.h"

namespace {

constexpr float kPathSeconds = 3.f;
constexpr float kOffScreen = 100.f;      // paths end this far beyond the edge
constexpr float kRightExit = 580.f;
constexpr float kHudStrip = 60.f;        // the top of the screen belongs to the HUD
constexpr float kFirstFireTimer = 3.0f;  // above every interval: the first tick is on the first frame
constexpr float kMineLayerInterval = 1.1f;
constexpr float kMineInterval = 50.f;
constexpr float kGunshipInterval = 0.8f;
constexpr float kGunshipScale = 1.5f;
constexpr float kMineFrameDelay = 0.111f;
constexpr float kExplosionFrameDelay = 0.066f;
constexpr int kFighterHpPerLevel = 2;
constexpr int kAttackPerLevel = 2;
constexpr float kAimedSpeed = 250.f;
constexpr float kFanSpeed = 400.f;
constexpr int kFanBullets = 10;
constexpr float kFanStep = 0.16f;
constexpr float kFanLeft = -0.8f;
constexpr double kSingleShotChance = 0.6;
constexpr int kAimedMode = 2;
constexpr float kMineRowShare = 0.1f;  // the mine layer drops below (9 - n) tenths of the width

const engine::Vec2 kCentre{CEnemySprite::kSize.width * 0.5f, CEnemySprite::kSize.height * 0.5f};

// Flight attitudes: the banked frame, the anchor's x (outside the body for
// the arcs, whose turn centre is the node's position), the start rotation
// and, for the arcs, the rotation they turn to.
struct Attitude {
    int bank;
    float anchorX;
    float rotation;
    float target;
};
// attitude_ indexes this table directly, so the rows must stay in the order of the ATTITUDE
// constants. An anchor of -3.5 lies four body widths from the middle at 0.5, so with a width of 84
// that plane circles at a radius of 336.
constexpr Attitude kAttitudes[] = {
    {0, 0.5f, 0.f, 0.f},     {0, 0.5f, 270.f, 0.f},   {0, 0.5f, 90.f, 0.f},    {+3, 0.5f, -30.f, 0.f},
    {-3, 0.5f, 30.f, 0.f},   {-3, -3.5f, -90.f, 90.f}, {+3, 4.5f, 90.f, -90.f}, {+3, 4.5f, -90.f, -270.f},
    {-3, -3.5f, 90.f, 270.f}, {+3, 2.5f, 0.f, -180.f}, {-3, -1.5f, 0.f, 180.f}, {-2, -5.5f, -90.f, 0.f},
    {+2, 6.5f, 90.f, 0.f},   {+2, 5.5f, 0.f, -90.f},  {-2, -4.5f, 0.f, 90.f},  {0, 0.5f, 0.f, 0.f},
    {0, 0.5f, 0.f, 0.f},     {0, 0.5f, 0.f, 0.f},     {0, 0.5f, 0.f, 0.f},     {0, 0.5f, 0.f, 0.f},
};

std::string framePrefix(int picture) {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "NPC_Plane%02d_", picture);
    return prefix;
}

int level() { return CGlobalData::getSingleton()->levelNumber; }

}  // namespace

std::shared_ptr<CEnemySprite> CEnemySprite::createEnemy(ENEMY_KINDS kind, FLY_DATA data, ENEMY_WEAPON weapon) {
    auto e = std::make_shared<CEnemySprite>();
    e->weapon_ = weapon;
    e->attitude_ = data.attitude;
    e->startPoint_ = data.point;
    e->time_ = data.time;
    e->flyKind_ = data.kind;
    e->createEnemySprite(kind);
    e->setTag(Tag::Enemy);
    return e;
}

void CEnemySprite::createEnemySprite(ENEMY_KINDS kind) {
    win_ = engine::kScreenSize;
    data_ = CGlobalData::getSingleton()->getDataByKind(kind);
    setContentSize(kSize);

    for (auto& s : addBankingFrames(*this, framePrefix(data_.picture), kCentre)) frames_.push_back(std::move(s));
    // With no frames the plane still flies and fights unseen, as curFrame_ stays 0 and showFrame
    // ignores the index. Seven frames give 3 as the level middle, from which a bank of 3 reaches
    // frame 0 or 6.
    if (!frames_.empty()) {
        curFrame_ = int(frames_.size() / 2);
        showFrame(curFrame_, true);
    }
    auto effect = engine::Sprite::create();
    effect->setPosition(kCentre);
    addChild(effect);
    effect_ = effect;

    fireTimer_.setElapsed(kFirstFireTimer);
    // This limit and the centred anchor are defaults and must be set before startPath, which
    // replaces the limit for the mine layer, the mine and the gunship, and the anchor for the
    // arcs.
    fireTimer_.setLimit(2.f + float(randomUnit()));
    setAnchorPoint({0.5f, 0.5f});
    setPosition(startPoint_);
    startPath();

    // The fighter test relies on the fighters coming first in ENEMY_KINDS. With extra at 3, a
    // fighter gains 6 hit points, and a plane of any kind gains 6 attack.
    const int extra = levelIndex(level());  // levels after the first
    if (kind <= ENEMY_FIGHTER_04) data_.hp += kFighterHpPerLevel * extra;
    data_.attack += kAttackPerLevel * extra;

    lifeState_ = kFlying;
    scheduleUpdate();
}

void CEnemySprite::startPath() {
    if (attitude_ < 0 || attitude_ >= int(std::size(kAttitudes))) attitude_ = ATTITUDE_HOLD;
    const Attitude& a = kAttitudes[attitude_];
    bankBy(a.bank);
    setAnchorPoint({a.anchorX, 0.5f});
    setRotation(a.rotation);

    const engine::Vec2 p = startPoint_;
    // From y 800 at speed 100 the crossing takes 9 seconds. The mine layer uses this time too,
    // although it flies sideways, so its start height decides how long it takes to cross.
    const float crossing = (p.y + kOffScreen) / data_.speed;  // the slow paths: their time follows the height
    engine::FiniteTimeActionPtr path;
    switch (attitude_) {
    case ATTITUDE_DOWN: path = engine::MoveTo::create(kPathSeconds, {p.x, -kOffScreen}); break;
    case ATTITUDE_ACROSS_RIGHT: path = engine::MoveTo::create(kPathSeconds, {kRightExit, p.y}); break;
    case ATTITUDE_ACROSS_LEFT: path = engine::MoveTo::create(kPathSeconds, {-kOffScreen, p.y}); break;
    case ATTITUDE_DIAGONAL_RIGHT: path = engine::MoveTo::create(kPathSeconds, {kRightExit, -kOffScreen}); break;
    case ATTITUDE_DIAGONAL_LEFT: path = engine::MoveTo::create(kPathSeconds, {-kOffScreen, -kOffScreen}); break;
    case ATTITUDE_HOLD:
    case ATTITUDE_HELI: return;  // stays at its start point until destroyed
    case ATTITUDE_MINELAYER:
        path = engine::MoveTo::create(crossing, {-kOffScreen, p.y});
        fireTimer_.setLimit(kMineLayerInterval);
        fireTimer_.reset();
        break;
    case ATTITUDE_MINE:
        EnemyAnimation();
        path = engine::MoveTo::create(crossing, {p.x, -kOffScreen});
        fireTimer_.setLimit(kMineInterval);
        break;
    case ATTITUDE_GUNSHIP:
        setScale(kGunshipScale);
        path = engine::MoveTo::create(crossing, {p.x, -kOffScreen});
        fireTimer_.setLimit(kGunshipInterval);
        break;
    default:  // the arcs turn about the node's position by the signed difference
        // Turning from 90 to 270 gives +180 and from -90 to -270 gives -180, so mirrored rows of
        // the table turn opposite ways.
        path = engine::RotateBy::create(kPathSeconds, a.target - a.rotation);
        break;
    }
    runAction(engine::Sequence::create(
        std::move(path), engine::CallFunc::create(engine::weakCall(this, &CEnemySprite::Callfinish))));
}

// The range is checked before the old frame is hidden, so a refused step leaves the current frame
// visible.
void CEnemySprite::bankBy(int step) {
    const int next = curFrame_ + step;
    if (step == 0 || next < 0 || next >= int(frames_.size())) return;  // too few frames: fly level
    showFrame(curFrame_, false);
    curFrame_ = next;
    showFrame(curFrame_, true);
}

void CEnemySprite::EnemyAnimation() {
    if (frames_.empty()) return;
    auto frame = frames_[std::size_t(curFrame_)].lock();
    if (!frame) return;
    auto spin = engine::Animation::fromPattern(framePrefix(data_.picture), 4, kMineFrameDelay, true);
    frame->runAction(engine::RepeatForever::create(engine::Animate::create(std::move(spin))));
}

// Called from onEnter because the shadow hangs on the parent, which the plane does not have yet
// while createEnemySprite runs.
void CEnemySprite::createEnemyShadow() {
    if (shadow_.lock()) return;
    shadow_ = enemy_rules::addShadow(*this, attitude_ == ATTITUDE_MINE ? "Shadow_Mine.png" : "Shadow.png", kSize.width);
}

void CEnemySprite::onExit() {
    enemy_rules::removeShadow(shadow_);
}

void CEnemySprite::UpdateEnemy(float dt) {
    if (lifeState_ == kFlying) {
        if (auto shadow = shadow_.lock()) enemy_rules::followShadow(*shadow, *this, kSize.width);
        JetBullet(dt);
        boundToPlayer();
    }
    if (lifeState_ == kFinished) {
        // This may release the last reference to the plane, so no member may be touched after it.
        removeFromParent(true);
        return;
    }
    flash_.update(dt, [this](engine::Color3B c) { tintFrames(c); });
}

void CEnemySprite::JetBullet(float dt) {
    if (weapon_ == WEAPON_MINES) {
        // Each mine dropped moves the limit a tenth of the width to the left: on a screen 480 wide
        // the first falls once x is below 432, the second below 384 and the ninth below 48. At
        // most one falls per frame.
        if (shotCount_ < kMaxMines && position().x < float(kMaxMines - shotCount_) * win_.width * kMineRowShare)
            dropMine();
        return;
    }
    if (fireTimer_.tick(dt)) fireTick();
}

// A mine is a full CEnemySprite, so it can be shot and can ram the player, but with WEAPON_NONE
// its firing ticks do nothing.
void CEnemySprite::dropMine() {
    engine::NodePtr parent = this->parent();
    if (!parent) return;
    FLY_DATA mine;
    mine.attitude = ATTITUDE_MINE;
    mine.point = position();
    mine.kind = ENEMY_MINE;
    parent->addChild(createEnemy(ENEMY_MINE, mine, WEAPON_NONE), ZOrder::EnemyBullet);
    ++shotCount_;
}

// On the arcs position() is the turn centre, far from the body, so the muzzle is taken from the
// bounding box. For an upright, unscaled plane this is the middle of the body.
engine::Vec2 CEnemySprite::muzzle() const { return boundingBox().origin + kCentre; }

void CEnemySprite::fireTick() {
    engine::NodePtr parent = this->parent();
    const int n = ++shotCount_;
    if (!parent) return;
    BULLET_DATA shot;
    shot.mode = kAimedMode;
    shot.damage = data_.attack + kAttackPerLevel * levelIndex(level());

    if (weapon_ == WEAPON_FAN) {
        if (n != 1) return;
        shot.speed = kFanSpeed;
        // The x part runs from -0.8 to 0.64 while y stays at -1, so the bullet with i at 5 goes
        // straight down and the fan reaches slightly further left than right.
        for (int i = 0; i < kFanBullets; ++i) {
            shot.direction = engine::Vec2{float(i) * kFanStep + kFanLeft, -1.f}.normalized();
            enemy_rules::fireEnemyBullet(*parent, shot, BULLET_04, muzzle());
        }
        return;
    }
    if (weapon_ != WEAPON_REPEAT && weapon_ != WEAPON_SINGLE) return;
    // On later ticks n != 1 returns before randomUnit is called, so no random draw is used up. A
    // first draw above 0.6, or no player on that tick, loses the shot for good.
    if (weapon_ == WEAPON_SINGLE && (n != 1 || randomUnit() > kSingleShotChance)) return;
    // Aimed shots need a plane to aim at; without one the tick passes unused.
    auto player = battlePlayer(*this);
    if (!player) return;
    shot.speed = kAimedSpeed;
    shot.direction = (player->position() - boundingBox().origin).normalized();
    enemy_rules::fireEnemyBullet(*parent, shot, weapon_ == WEAPON_REPEAT ? BULLET_10 : BULLET_04, muzzle());
}

void CEnemySprite::boundToPlayer() {
    if (lifeState_ != kConstructed && lifeState_ != kFlying) return;
    auto player = enemy_rules::rammedPlayer(*this);
    if (!player) return;
    Music::playExplode1Effect();
    player->underAttack(data_.attack);
    die(position());
}

bool CEnemySprite::isCheck() const {
    return (lifeState_ == kConstructed || lifeState_ == kFlying) && isEnemyInScene();
}

bool CEnemySprite::isEnemyInScene() const {
    return enemy_rules::isInPlayArea(boundingBox(), win_, kHudStrip);
}

void CEnemySprite::underAttack(int damage) {
    if (lifeState_ != kConstructed && lifeState_ != kFlying) return;
    data_.hp -= damage;
    flash_.hit(frameColor(), [this](engine::Color3B c) { tintFrames(c); });
    // With 3 hit points and hits of 1, the fourth hit destroys the plane.
    if (data_.hp >= 0) return;  // exactly 0 still flies
    Music::playExplode1Effect();
    die(boundingBox().origin);
}

void CEnemySprite::die(engine::Vec2 popupAt) {
    // The state changes first, so underAttack and boundToPlayer return at once from here on and
    // the kill is scored once.
    lifeState_ = kExploding;
    data_.hp = 0;
    showFrame(curFrame_, false);

    CGlobalData* g = CGlobalData::getSingleton();
    g->addScore(data_.score);
    g->addDesAirScore(flyKind_);
    if (engine::NodePtr parent = this->parent()) enemy_rules::showKillPopups(*parent, popupAt, 2, kSize.height);

    // If the path ran on during the explosion, its end would call Callfinish and remove the plane
    // before removeEnemySelf could offer an item.
    stopAllActions();
    enemy_rules::removeShadow(shadow_);
    runEnemyEffect();
}

void CEnemySprite::runEnemyEffect() {
    auto effect = effect_.lock();
    if (!effect) return;
    enemy_rules::runExplosion(*effect, "Explode01_", kExplosionFrameDelay,
                              engine::weakCall(this, [](CEnemySprite& e) { e.removeEnemySelf(); }));
}

// This runs from the explosion's callback, so it just marks the plane and leaves the removal to
// UpdateEnemy, outside that action. A plane that reaches the end of its path skips this and drops
// nothing.
void CEnemySprite::removeEnemySelf() {
    if (engine::NodePtr parent = this->parent()) enemy_rules::dropItemChance(*parent, boundingBox().origin + kCentre);
    lifeState_ = kFinished;
}

void CEnemySprite::Callfinish() { removeFromParent(true); }

// Hidden frames are tinted as well, so they share one colour and frameColor can read just the
// first.
void CEnemySprite::tintFrames(engine::Color3B c) {
    for (const auto& weak : frames_)
        if (auto f = weak.lock()) f->setColor(c);
}

engine::Color3B CEnemySprite::frameColor() const {
    auto first = frames_.empty() ? nullptr : frames_.front().lock();
    return first ? first->color() : engine::Color3B::white();
}

void CEnemySprite::showFrame(int index, bool visible) {
    if (index < 0 || index >= int(frames_.size())) return;
    if (auto f = frames_[std::size_t(index)].lock()) f->setVisible(visible);
}

std::vector<std::shared_ptr<engine::Sprite>> CEnemySprite::frames() const {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    for (const auto& weak : frames_)
        if (auto f = weak.lock()) out.push_back(std::move(f));
    return out;
}

void CEnemySprite::dumpState(skybolt::JsonWriter& out) const {
    out.field("state", lifeState_);
    out.field("kind", data_.kind);
    out.field("hp", data_.hp);
    out.field("attack", data_.attack);
    out.field("attitude", attitude_);
    out.field("weapon", weapon_);
    out.field("shots", shotCount_);
    out.field("fireTimer", fireTimer_.elapsed());
}
