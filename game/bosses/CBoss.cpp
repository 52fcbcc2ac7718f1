/*
 * Runs a timed wave in place of a fight, with one timer measuring the warning, the gap between
 * commandos and the wait after the last. The scheduled UpdateBoss moves the phase from Warning to
 * Sending to Finished, while commandosLeft_ both limits the sending and picks the lane. onEnter
 * must fill that count before sending begins: at zero, the code would go straight to the finishing
 * wait.
 */
#include "game/bosses/CBoss.h"

#include "engine/runtime/Director.h"
#include "game/bosses/BossRules.h"
#include "game/enemies/CEnemySprite.h"
#include "game/rules/BattleTags.h"
#include "game/state/CGlobalData.h"
#include "game/state/Random.h"

namespace {
constexpr float kWarningTime = 3.f;
constexpr float kSpawnInterval = 1.f;
constexpr float kFinishDelay = 5.f;  // after the last commando
constexpr int kLanes = 3;
constexpr float kLaneSpacing = 140.f;
constexpr float kFirstLaneX = 100.f;
constexpr float kStartY = 730.f;
}  // namespace

std::shared_ptr<CBoss> CBoss::createBoss(BOSS_KINDS kind) {
    auto boss = std::make_shared<CBoss>();
    boss->createBoosSprite(kind);
    boss->setTag(Tag::Boss);
    boss->kind_ = kind;
    return boss;
}

// Unlike the fighting bosses, the level's music plays on.
void CBoss::createBoosSprite(BOSS_KINDS kind) {
    (void)kind;
    bossWarning();
    win_ = engine::Director::shared().winSize();
    phase_ = Phase::Warning;
    schedule(&CBoss::UpdateBoss, "boss");
}

void CBoss::initBossCommandos() {
    commandosLeft_ = kCommandos;
    spawnInterval_ = kSpawnInterval;
}

void CBoss::UpdateBoss(float dt) {
    if (phase_ == Phase::Warning) {
        timer_ += dt;
        if (timer_ > kWarningTime) {
            phase_ = Phase::Sending;
            timer_ = 0.f;
        }
    } else if (phase_ == Phase::Sending) {
        UpdateCommandos(dt);
    }
}

void CBoss::UpdateCommandos(float dt) {
    timer_ += dt;
    // At most one commando leaves per call and surplus time is dropped, so a slow frame delays the
    // wave instead of bunching it.
    if (commandosLeft_ >= 1 && timer_ > spawnInterval_) {
        --commandosLeft_;
        timer_ = 0.f;
        sendCommando();
    }
    // The last send zeroed the timer, so the 5 s run from there.
    if (commandosLeft_ == 0 && timer_ > kFinishDelay) {
        phase_ = Phase::Finished;
        CGlobalData::getSingleton()->levelWon = true;
    }
}

// Lanes by the count left: 240, 100, 380, 240, ... and the last at 100.
void CBoss::sendCommando() {
    const double r = randomUnit();
    const ENEMY_KINDS kind = r > 0.75   ? ENEMY_FIGHTER_01
                             : r > 0.5  ? ENEMY_FIGHTER_02
                             : r > 0.25 ? ENEMY_FIGHTER_03
                                        : ENEMY_FIGHTER_04;
    FLY_DATA data;
    data.attitude = ATTITUDE_DOWN;
    // The count is already lowered here: the first call sees 22, and 22 % 3 = 1 gives x = 240.
    data.point = {float(commandosLeft_ % kLanes) * kLaneSpacing + kFirstLaneX, kStartY};
    data.time = 0.f;
    data.kind = kind;
    if (std::shared_ptr<engine::Node> layer = parent())
        layer->addChild(CEnemySprite::createEnemy(kind, data, WEAPON_FAN), ZOrder::Enemy);
    // Runs at sending, even when no layer took the enemy.
    CGlobalData::getSingleton()->addAirScore(kind);
}

void CBoss::removeBossSelf() {
    // Wins without the 5 s wait; Finished also makes later updates do nothing.
    phase_ = Phase::Finished;
    CGlobalData::getSingleton()->levelWon = true;
}

void CBoss::dumpState(skybolt::JsonWriter& out) const {
    dumpBossState(out, kind_, static_cast<int>(phase_), 0, 0, nullptr, getCurBoundbox());
    out.field("commandosLeft", commandosLeft_);
}
