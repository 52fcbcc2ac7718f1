#include "game/battle/CGameLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Screen.h"
#include "engine/runtime/Director.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/CGlobalData.h"
#include "game/state/ItemKinds.h"
#include "game/state/LanguagePrefix.h"
#include "game/state/Random.h"

// The frame: the phase machine, the player watch and the HUD refresh.

namespace {

constexpr float H = engine::kScreenSize.height;
constexpr int kEndlessLevel = 8;
constexpr float kAirportStop = 75.f;  // the airport halts this far below its top-edge position
constexpr float kLandingDelay = 2.f;  // from the touch-down to the result screen

}  // namespace

void CGameLayer::gameUpdate(float dt) {
    CGlobalData* g = CGlobalData::getSingleton();
    g->battleClock += dt;
    switch (phase_) {
    case 2:
        moveMap(dt);
        moveCloud(dt);
        scriptClock_ += dt;
        if (scriptClock_ > bossTime_) startBoss();
        spawnFromScripts();
        playerUpdate();
        break;
    case 3:
        moveMap(dt);
        moveCloud(dt);
        playerUpdate();
        g->lastDropTime = g->battleClock;  // no drops during the boss fight
        break;
    case 4:
        if (auto airport = airport_.lock()) {
            if (airport->position().y < H - airport->contentSize().height / 2 - kAirportStop) {
                phase_ = 5;
                break;
            }
            moveMap(dt);
            moveCloud(dt);
            const float d = dt * mapSpeed_;
            airport->setPosition(airport->position().x + mapDirection_.x * d, airport->position().y + mapDirection_.y * d);
        }
        break;
    case 5:
        moveCloud(dt);
        if (auto airport = airport_.lock(); airport) {
            if (auto plane = player_.lock()) {
                plane->runLand({engine::kScreenSize.width / 2,
                                airport->position().y + airport->contentSize().height * 0.25f});
            }
        }
        phase_ = 6;
        break;
    case 6:
        moveCloud(dt);
        phaseTimer_ += dt;
        if (phaseTimer_ > kLandingDelay) scoreCurLevel();
        break;
    case 7:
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
        boss = 2 + randomInt(6);
        g->endlessBoss = boss;
    }
    if (engine::NodePtr node = createBoss(boss)) addChild(node, ZOrder::Boss);
    else if (levelNumber_ == kEndlessLevel) g->resetEndlessData();  // no such boss: the wave ends at once
    phase_ = 3;
}

void CGameLayer::spawnFromScripts() {
    CGlobalData* g = CGlobalData::getSingleton();
    if (airCursor_ < airScript_.size() && scriptClock_ > airScript_[airCursor_].time) {
        const FLY_DATA& entry = airScript_[airCursor_];
        if (engine::NodePtr node = createAirEnemy(entry)) addChild(node, ZOrder::Enemy);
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
    const bool removed = plane && plane->state() > 5;
    if (removed && g->lives == 0) {
        showGameOver();
        return;
    }
    if (removed) {
        g->lives = std::max(g->lives - 1, 0);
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
        phase_ = 2;
    }
}

void CGameLayer::showGameOver() {
    setButtonsEnabled(false);
    engine::Director::shared().pause();
    if (auto title = scoreTitle_.lock()) title->setDisplayFrameByName(prefix_ + "FailScoreTitle.png");
    scoreCurLevel();
}

void CGameLayer::setLevelEnd() {
    phase_ = 4;
    // A plane already exploding stays down: the flight home is for a flying plane.
    if (auto plane = player_.lock(); plane && !plane->isDead()) {
        plane->setAutoFly();
        reorderChild(plane.get(), ZOrder::LandingPlayer);
    }
    auto airport = engine::Sprite::createWithFrameName("Airport.png");
    airport->setPosition(engine::kScreenSize.width / 2, H + airport->contentSize().height / 2);
    // Only levels 1 and 5 end on a runway; elsewhere it moves unseen and the plane flies off the top.
    airport->setVisible(levelNumber_ % 4 == 1);
    addChild(airport, ZOrder::Map);
    airport_ = airport;
}

void CGameLayer::refreshHud() {
    const CGlobalData* g = CGlobalData::getSingleton();
    setLabel(scoreLabel_, "%07d", g->score);
    setLabel(rocketLabel_, "%02d", g->rockets);
    if (phase_ <= 3) {
        if (auto bar = bombBar_.lock()) bar->setPercentage(g->bombGauge);
    }
    if (g->holdItem != holdItemShown_) {
        holdItemShown_ = g->holdItem;
        setHoldItem(holdItemShown_);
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
    if (label->string() != text) label->setString(text);
}
