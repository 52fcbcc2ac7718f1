/*
 * Handles the buttons, keys and automation commands that act on the battle from outside its frame
 * step. Pausing stops the Director and shows the menu, and continuing undoes both; leaving picks
 * the next scene. The back key, the bomb key and a lost focus go through the same call-backs as
 * the buttons, after a look at what is visible or enabled at that moment.
 */
#include "game/battle/CGameLayer.h"

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "engine/runtime/Director.h"
#include "game/player/CItemSprite.h"
#include "game/player/CPlayerSprite.h"
#include "game/player/CSuperBomb.h"
#include "game/rules/BattleZOrder.h"
#include "game/rules/CAssess.h"
#include "game/state/CGlobalData.h"
#include "game/state/HostCapabilities.h"
#include "game/state/ItemKinds.h"
#include "game/state/LevelRules.h"
#include "game/state/Music.h"
#include "game/state/ScreenFlow.h"

// The HUD buttons, the hold-item icon, the back key and a lost focus.

namespace {

constexpr int kSuperBombs = 10;
constexpr float kSuperBombInterval = 0.1f;
constexpr float kBombReady = 99.f;    // the bar must show more than this

template <class T>
void show(const std::weak_ptr<T>& weak, bool visible) {
    if (auto node = weak.lock()) node->setVisible(visible);
}

template <class T>
bool shown(const std::weak_ptr<T>& weak) {
    auto node = weak.lock();
    // A node that is gone counts as hidden, so onBackKey then goes on to its next choice.
    return node && node->isVisible();
}

}  // namespace

void CGameLayer::setButtonsEnabled(bool enabled) {
    if (auto b = pauseButton_.lock()) b->setEnabled(enabled);
    if (auto b = bombButton_.lock()) b->setEnabled(enabled);
}

void CGameLayer::showPauseMenu(bool on) {
    setButtonsEnabled(!on);
    // The pause and bomb buttons sit above the dim backdrop: dim them alike.
    const engine::Color3B shade = on ? engine::Color3B{96, 96, 96} : engine::Color3B{255, 255, 255};
    for (const auto& weak : {pauseButton_, bombButton_}) {
        if (auto b = weak.lock()) {
            b->setColor(shade);
            // The charge bar is a child of the bomb button and gets its own tint here.
            b->forEachChild([&](engine::Node& part) { part.setColor(shade); });
        }
    }
    show(pauseBackdrop_, on);
    show(backMainButton_, on);
    show(continueButton_, on);
}

void CGameLayer::pauseCallback(engine::MenuItem*) {
    Music::playClickEffect();
    Music::pauseBackgroundMusic();
    engine::Director::shared().pause();
    showPauseMenu(true);
}

void CGameLayer::continueCallback(engine::MenuItem*) {
    Music::playClickEffect();
    Music::resumeBackgroundMusic();
    engine::Director::shared().resume();
    showPauseMenu(false);
}

void CGameLayer::backMainCallback(engine::MenuItem*) {
    if (leaving_) return;
    leaving_ = true;
    Music::playClickEffect();
    CGlobalData* g = CGlobalData::getSingleton();
    // Leaving while the tally still counts settles the reward here; in TallyDone both calls are
    // skipped.
    if (phase_ == BattlePhase::Tally) {
        g->convertAllRewardScore();
        g->setRewardByLevel(levelNumber_);
    }
    engine::ScenePtr next;
    // A won level other than the last campaign one leads to the mission screen for the next
    // number; otherwise the way goes back to the main menu.
    if (g->levelWon && levelNumber_ != kLastCampaignLevel) {
        g->setLevelID(unsigned(levelIndex(levelNumber_ + 1)));
        next = skybolt::makeScreen(skybolt::Screen::Mission);
    } else {
        next = skybolt::makeScreen(skybolt::Screen::MainMenu);
    }
    if (next) engine::Director::shared().replaceScene(next);
    // The Director may still be paused by the pause menu or by showGameOver; without this the new
    // scene would stand still.
    engine::Director::shared().resume();
}

void CGameLayer::fireBombCallback(engine::MenuItem*) {
    auto bar = bombBar_.lock();
    // The bar is tested, not bombGauge, so a gauge just filled counts only after refreshHud has
    // copied it: 99 is refused, 100 fires.
    if (!bar || bar->percentage() <= kBombReady) return;
    std::vector<engine::FiniteTimeActionPtr> salvo;
    for (int i = 0; i < kSuperBombs; ++i) {
        // No wait before the first bomb: ten bombs with nine gaps of 0.1 s put the last one at 0.9
        // s.
        if (i > 0) salvo.push_back(engine::DelayTime::create(kSuperBombInterval));
        salvo.push_back(engine::CallFunc::create(std::function<void()>(engine::weakCall(this, &CGameLayer::fireSuperBomb))));
    }
    runAction(engine::Sequence::create(std::move(salvo)));
    CGlobalData::getSingleton()->bombGauge = 0.f;
}

void CGameLayer::fireSuperBomb() {
    ++superBombsFired_;
    addChild(CSuperBomb::createSuperBomb(), ZOrder::SuperBomb);
}

void CGameLayer::setHoldItem(int kind) {
    const char* frame = nullptr;
    switch (kind) {
    case ITEM_FIREBALL: frame = "Item_FireBall_01.png"; break;
    case ITEM_IRONCURTAIN: frame = "Item_IronCurtain_01.png"; break;
    case ITEM_SHIELDTAKEN: frame = "Item_ShieldTaken_01.png"; break;
    case ITEM_SUPERGUN: frame = "Item_SuperGun_01.png"; break;
    case ITEM_WINGMAN: frame = "Item_WingMan_01.png"; break;
    default: return;
    }
    if (auto icon = holdIcon_.lock()) {
        icon->setDisplayFrameByName(frame);
        icon->setVisible(true);
    }
}

engine::MenuItemPtr CGameLayer::naturalFocus() const {
    if (shown(pauseBackdrop_)) return continueButton_.lock();
    if (shown(touchBackButton_)) return touchBackButton_.lock();
    return nullptr;
}

void CGameLayer::onBackKey() {
    if (shown(pauseBackdrop_)) continueCallback();
    else if (shown(touchBackButton_)) backMainCallback();
    else pauseCallback();
}

void CGameLayer::pressBombButton() {
    auto button = bombButton_.lock();
    // The key obeys the button's state, so it does nothing while the pause menu or showGameOver
    // has the button disabled. The charge itself is tested in fireBombCallback.
    if (button && button->isEnabled() && button->isVisible()) fireBombCallback();
}

void CGameLayer::focusLost() {
    const bool paused = shown(pauseBackdrop_);
    const bool result = shown(touchBackButton_);
    // Pausing during a scene change would stop the Director after backMainCallback has resumed it,
    // and the next scene would open frozen.
    if (!paused && !result && !leaving_) pauseCallback();
}

void CGameLayer::setInvincible(bool on) {
    // Reaches only the present plane; a replacement takes its setting from BattleAutomation in
    // addPlayer.
    if (auto plane = player_.lock()) plane->setInvincible(on);
}

// A pickup of `kind` taken by the plane: the same effect, label and sound as touching one.
void CGameLayer::giveItem(int kind) {
    auto plane = player_.lock();
    if (!plane || plane->isDead()) return;
    CItemSprite::collect(ITEM_KINDS(kind), *plane, plane->position());
}

void CGameLayer::setBombGauge(float percent) {
    // Kept within the bar's range: 120 is stored as 100, and -5 as 0.
    CGlobalData::getSingleton()->bombGauge = std::clamp(percent, 0.f, 100.f);
}
