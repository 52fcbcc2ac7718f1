/*
 * Advances the battle by one frame: gameUpdate moves the shared clock on, runs the step of the
 * current phase and then refreshes the HUD. While spawning or fighting the boss, playerUpdate
 * watches the plane and the flags in CGlobalData, and decides on a new plane, the end of the game,
 * the flight home or another endless wave. From the airport approach on, gameUpdate no longer
 * calls it, and the phases lead through the landing to the result.
 */
#include "game/battle/CGameLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Screen.h"
#include "engine/runtime/Director.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/BattleEffects.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/BossKinds.h"
#include "game/state/CGlobalData.h"
#include "game/state/ItemKinds.h"
#include "game/state/LanguagePrefix.h"
#include "game/state/LevelRules.h"
#include "game/state/Random.h"

// The frame: the phase machine, the player watch and the HUD refresh.

namespace {

constexpr float H = engine::kScreenSize.height;
constexpr float kAirportStop = 75.f;  // the airport halts this far below its top-edge position
constexpr float kLandingDelay = 2.f;  // from the touch-down to the result screen

}  // namespace

void CGameLayer::gameUpdate(float dt) {
    CGlobalData* g = CGlobalData::getSingleton();
    g->battleClock += dt;
    switch (phase_) {
    case BattlePhase::Spawning:
        moveMap(dt);
        moveCloud(dt);
        scriptClock_ += dt;
        // On this frame spawnFromScripts still runs once after the boss arrives. Entries not due
        // by then are left out, since the boss phase does not spawn from the scripts.
        if (scriptClock_ > bossTime_) startBoss();
        spawnFromScripts();
        playerUpdate();
        break;
    case BattlePhase::BossFight:
        moveMap(dt);
        moveCloud(dt);
        playerUpdate();
        g->lastDropTime = g->battleClock;  // no drops during the boss fight
        break;
    case BattlePhase::AirportApproach:
        if (auto airport = airport_.lock()) {
            // The airport starts with its lower edge at the top of the screen and comes down by
            // its height plus 75 points: at height 200 and 110 points per second that takes 275 /
            // 110 = 2.5 seconds.
            if (airport->position().y < H - airport->contentSize().height / 2 - kAirportStop) {
                phase_ = BattlePhase::LandingStart;
                break;
            }
            moveMap(dt);
            moveCloud(dt);
            const float d = dt * mapSpeed_;
            airport->setPosition(airport->position().x + mapDirection_.x * d, airport->position().y + mapDirection_.y * d);
        }
        break;
    case BattlePhase::LandingStart:
        moveCloud(dt);
        if (auto airport = airport_.lock(); airport) {
            if (auto plane = player_.lock()) {
                plane->runLand({engine::kScreenSize.width / 2,
                                airport->position().y + airport->contentSize().height * 0.25f});
            }
        }
        // Moves on even without a plane, so the result still follows.
        phase_ = BattlePhase::Landing;
        break;
    case BattlePhase::Landing:
        moveCloud(dt);
        phaseTimer_ += dt;
        if (phaseTimer_ > kLandingDelay) scoreCurLevel();
        break;
    case BattlePhase::Tally:
        tallyStep(dt);
        break;
    default:
        break;
    }
    refreshHud();
}

void CGameLayer::startBoss() {
    CGlobalData* g = CGlobalData::getSingleton();
    int boss = levelNumber_;
    if (boss == kEndlessLevel) {
        boss = BOSS_02 + randomInt(BOSS_07 - BOSS_02 + 1);  // never boss one
        g->endlessBoss = boss;
    }
    if (engine::NodePtr node = createBoss(boss)) {
        addChild(node, ZOrder::Boss);
        effects::showBossWarning(*this);
    } else if (levelNumber_ == kEndlessLevel) g->resetEndlessData();  // no such boss: the wave ends at once
    // Set before playerUpdate runs later in the same frame, so an endlessReload raised by now can
    // take the phase straight back to Spawning without being overwritten.
    phase_ = BattlePhase::BossFight;
}

void CGameLayer::spawnFromScripts() {
    CGlobalData* g = CGlobalData::getSingleton();
    // At most one entry per script and frame: of two entries at 1.0, with the clock at 1.02, the
    // second comes a frame later. Only the entry at the cursor is checked, so an early entry
    // placed behind a later one has to wait for it.
    if (airCursor_ < airScript_.size() && scriptClock_ > airScript_[airCursor_].time) {
        const FLY_DATA& entry = airScript_[airCursor_];
        if (engine::NodePtr node = createAirEnemy(entry)) addChild(node, ZOrder::Enemy);
        // Counted even when no node was made, and the cursor moves on too, so such an entry cannot
        // hold up the rest.
        g->addAirScore(entry.kind);
        ++airCursor_;
    }
    if (groundCursor_ < groundScript_.size() && scriptClock_ > groundScript_[groundCursor_].time) {
        const LAND_DATA& entry = groundScript_[groundCursor_];
        if (engine::NodePtr node = createGroundEnemy(entry)) addChild(node, ZOrder::Army);
        g->addArmyScore(entry.kind);
        ++groundCursor_;
    }
}

void CGameLayer::playerUpdate() {
    CGlobalData* g = CGlobalData::getSingleton();
    std::shared_ptr<CPlayerSprite> plane = player_.lock();
    if (plane) {
        if (auto bar = hpBar_.lock()) bar->setPercentage(plane->getHPPercentage() * 100.f);
    }
    const bool removed = plane && plane->state() == CPlayerSprite::kRemoved;
    // Tested before a life is taken: 0 in reserve means the plane just lost was the last one.
    if (removed && g->lives == 0) {
        showGameOver();
        return;
    }
    if (removed) {
        g->lives = std::max(g->lives - 1, 0);
        // Must come before addPlayer, so that the new plane is created after the reset.
        g->resetPlayerData();
        removeChild(plane, true);
        addPlayer();
    }
    setLabel(livesLabel_, "%d", g->lives);
    if (g->levelWon) setLevelEnd();
    if (g->endlessReload) {
        loadScripts();
        g->endlessReload = false;
        scriptClock_ = 0.f;
        phase_ = BattlePhase::Spawning;
    }
}

void CGameLayer::showGameOver() {
    setButtonsEnabled(false);
    engine::Director::shared().pause();
    if (auto title = scoreTitle_.lock()) title->setDisplayFrameByName(prefix_ + "FailScoreTitle.png");
    scoreCurLevel();
}

void CGameLayer::setLevelEnd() {
    phase_ = BattlePhase::AirportApproach;
    // A plane already exploding stays down: the flight home is for a flying plane.
    if (auto plane = player_.lock(); plane && !plane->isDead()) {
        plane->setAutoFly();
        reorderChild(plane.get(), ZOrder::LandingPlayer);
    }
    auto airport = engine::Sprite::createWithFrameName("Airport.png");
    airport->setPosition(engine::kScreenSize.width / 2, H + airport->contentSize().height / 2);
    // On a level without a runway the airport is hidden, not left out: the approach and the
    // landing are still timed and aimed by its position.
    airport->setVisible(endsOnRunway(levelNumber_));
    addChild(airport, ZOrder::Map);
    airport_ = airport;
}

void CGameLayer::refreshHud() {
    const CGlobalData* g = CGlobalData::getSingleton();
    setLabel(scoreLabel_, "%07d", g->score);
    setLabel(rocketLabel_, "%02d", g->rockets);
    if (phase_ <= BattlePhase::BossFight) {
        if (auto bar = bombBar_.lock()) bar->setPercentage(g->bombGauge);
    }
    if (g->holdItem != holdItemShown_) {
        holdItemShown_ = g->holdItem;
        setHoldItem(holdItemShown_);
        // setHoldItem ignores ITEM_NONE, so the icon has to be hidden here.
        if (holdItemShown_ == ITEM_NONE) {
            if (auto icon = holdIcon_.lock()) icon->setVisible(false);
        }
    }
}

void CGameLayer::setLabel(const std::weak_ptr<engine::LabelAtlas>& weak, const char* format, int value) {
    auto label = weak.lock();
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    // Runs every frame, so the text is replaced only when it differs.
    if (label->string() != text) label->setString(text);
}
