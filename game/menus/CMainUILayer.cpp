/*
 * Runs the front screen by showing and hiding nodes that init builds once. Two things hold its
 * state: the carousel index c_, and which panel or dialog is visible, which openPanel reads back
 * from the nodes. Opening anything hides the carousel and leaves c_ alone; closing it ends in
 * initMenu, which lays the carousel out again around the same entry. The arrow keys and the
 * keyboard focus ask openPanel what to act on, while the back key looks at the dialog and then at
 * c_.
 */
#include "game/menus/CMainUILayer.h"

#include <cstdio>
#include <cstdlib>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "engine/runtime/Director.h"
#include "game/menus/MenuArt.h"
#include "game/state/CGlobalData.h"
#include "game/state/HostCapabilities.h"
#include "game/state/LanguagePrefix.h"
#include "game/state/LevelRules.h"
#include "game/state/GameClock.h"
#include "game/state/Music.h"

using engine::MenuItem;
using engine::Vec2;
using menus::setItemShown;
using menus::setShown;

namespace {

// In the order of Entry, because c_ picks both the item in carousel_ and the case in toMainScene.
// Every entry needs a picture here: a gap would be a null pointer handed to localized.
constexpr const char* kCarouselPictures[CMainUILayer::ENTRY_COUNT] = {
    "NewGame.png", "HighScores.png", "Options.png", "Helps.png", "Exit.png"};

constexpr float kNeighbourScale = 0.6f;
constexpr uint8_t kNeighbourOpacity = 150;

// High-score numbers, in the panel's own coordinates: the total, then levels 1-8.
constexpr float kScoreX = 335.f;
constexpr float kTotalY = 455.f;
// Rows 46 apart, looked up by level index, not by level number.
constexpr float kLevelY[kLevelCount] = {330.f, 284.f, 238.f, 192.f, 146.f, 100.f, 54.f, 8.f};

// Pads with zeros: 1234 becomes 0001234. Seven is a minimum, so 12345678 keeps its eight digits,
// and the buffer has room for any 32-bit int.
std::string sevenDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%07d", value);
    return text;
}

const char* panelName(CMainUILayer::Panel panel) {
    switch (panel) {
        case CMainUILayer::PANEL_HIGH_SCORES: return "highScores";
        case CMainUILayer::PANEL_OPTIONS: return "options";
        case CMainUILayer::PANEL_HELP: return "help";
        case CMainUILayer::PANEL_EXIT_DIALOG: return "exitDialog";
        case CMainUILayer::PANEL_NONE: break;
    }
    return "none";
}

}  // namespace

std::shared_ptr<CMainUILayer> CMainUILayer::create() {
    auto layer = std::make_shared<CMainUILayer>();
    return layer->init() ? layer : nullptr;
}

bool CMainUILayer::init() {
    // Every visit to the main menu reseeds the game's random numbers.
    srand48(skybolt::currentTimeMillis());

    prefix_ = languagePrefix();
    win_ = engine::kScreenSize;

    // The sheets come first because the title, the buttons and the panels below look up their
    // frames by name.
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    frames.addFramesWithFile("MyUI/MyUI.plist");
    frames.addFramesWithFile("MyUI/MyUI_2.plist");
    frames.addFramesWithFile("MyUI/MyUI_3.plist");
    frames.addFramesWithFile("myplayer/MyPlayer.plist");

    auto background = menus::menuBackground(false);
    addChild(background);
    background_ = background;
    auto title = engine::Sprite::createWithFrameName(localized("Title.png"));
    title->setPosition(win_.width * 0.5f, win_.height * 0.742f);
    addChild(title);
    title_ = title;

    auto mainMenu = engine::Menu::create();
    addChild(mainMenu);
    mainMenu_ = mainMenu;
    // Both builders take the menu from mainMenu_ without a check, so that reference has to be set
    // before they run.
    buildCarousel();
    buildExitDialog();
    auto back = menus::pictureItem(localized("TouchBack.png"), engine::weakCall(this, &CMainUILayer::TouchCall));
    back->setPosition(0.f, -0.45f * win_.height);
    mainMenu->addChild(back);
    backButton_ = back;
    setItemShown(backButton_, false);

    buildHighScorePanel();
    // A desktop's help speaks of its mouse, keys and pad (a picture of its own).
    auto help = hostCapabilities().isDesktop ? engine::Sprite::create("MyUI/" + localized("HelpDesktop.png"))
                                             : engine::Sprite::createWithFrameName(localized("Help.png"));
    help->setPosition(win_.width / 2, win_.height / 2);
    help->setVisible(false);
    addChild(help);
    helpPanel_ = help;
    buildOptions();
    applySoundState();

    // Taken while the background still has its own colour. TouchCall puts this value back after
    // enterPanel has dimmed it, so it must not be read again while a panel is open.
    savedColor_ = background->color();
    initMenu();
    Music::playMainUIBgMusic();
    setBackKeyEnabled(true);
    return true;
}

void CMainUILayer::buildCarousel() {
    auto menu = mainMenu_.lock();
    for (const char* picture : kCarouselPictures) {
        auto item = menus::pictureItem(localized(picture), engine::weakCall(this, &CMainUILayer::toMainScene));
        menu->addChild(item);
        carousel_.push_back(item);
    }
    // The exit picture's width places the arrows for every entry, so they stay still while the
    // carousel turns. With a width of 200 and arrows of 40, the left one sits at -120 and the
    // right one at 120 - 6 = 114.
    const float exitWidth = carousel_[ENTRY_EXIT].lock()->contentSize().width;
    auto left = menus::pictureItem("LeftArrow.png", engine::weakCall(this, &CMainUILayer::toLeftArrow));
    auto right = menus::pictureItem("RightArrow.png", engine::weakCall(this, &CMainUILayer::toRightArrow));
    const float y = -0.4f * win_.height;
    left->setPosition(-(exitWidth + left->contentSize().width) / 2, y);
    right->setPosition((exitWidth + right->contentSize().width) / 2 - 6.f, y);
    menu->addChild(left);
    menu->addChild(right);
    leftArrow_ = left;
    rightArrow_ = right;
}

void CMainUILayer::buildExitDialog() {
    auto menu = mainMenu_.lock();
    // A picture without an action: while it shows it takes the taps around the two buttons.
    auto dialog = menus::pictureItem(localized("ISExit.png"));
    const engine::Size d = dialog->contentSize();
    auto yes = menus::pictureItem(localized("Yes.png"), engine::weakCall(this, &CMainUILayer::toEnterSceneCall));
    auto no = menus::pictureItem(localized("No.png"), engine::weakCall(this, &CMainUILayer::CancelCall));
    // The offsets are quarters of the dialog's size: a picture of 400 by 200 puts "yes" at (-100,
    // -50) and "no" at (100, -50).
    yes->setPosition(-d.width / 4, -d.height / 4);
    no->setPosition(d.width / 4, -d.height / 4);
    menu->addChild(dialog);
    menu->addChild(yes);
    menu->addChild(no);
    exitDialog_ = dialog;
    yes_ = yes;
    no_ = no;
    // The dialog must start hidden, since openPanel and onBackKey take its visibility to mean that
    // it is open.
    setExitDialogShown(false);
}

void CMainUILayer::buildHighScorePanel() {
    auto panel = engine::Sprite::createWithFrameName(localized("HighScore.png"));
    panel->setPosition(win_.width / 2, win_.height / 2);
    panel->setVisible(false);
    addChild(panel);
    highScorePanel_ = panel;

    // The scores are read once, here. The panel shows them as they stood when the layer was built,
    // however often it is opened.
    CGlobalData* g = CGlobalData::getSingleton();
    auto total = menus::numberLabel("0000000");
    total->setPosition(kScoreX, kTotalY);
    total->setString(sevenDigits(g->totalBest));
    panel->addChild(total);
    totalLabel_ = total;
    for (int level = kFirstLevel; level <= kLevelCount; ++level) {
        auto label = menus::numberLabel("0000000");
        label->setPosition(kScoreX, kLevelY[levelIndex(level)]);
        label->setString(sevenDigits(g->getScoreByLevel(level)));
        panel->addChild(label);
        levelLabels_[levelIndex(level)] = label;
    }
}

// ---- carousel ---------------------------------------------------------------

void CMainUILayer::initMenu() {
    // Every entry is first hidden, disabled and set to full scale, so nothing is left over from
    // the last position; then the current entry and its two neighbours are shown. That makes the
    // method fit to call from any state, after a turn as well as after a panel.
    for (const auto& ref : carousel_) {
        if (auto item = ref.lock()) {
            item->setVisible(false);
            item->setScale(1.f);
            item->setEnabled(false);
        }
    }
    const float y = -0.4f * win_.height;
    if (auto current = carousel_[c_].lock()) {
        current->setPosition(0.f, y);
        current->setVisible(true);
        current->setEnabled(true);
        // The entry may have been a faded neighbour a moment ago, so its opacity has to be
        // restored.
        current->setOpacity(255);
        const engine::Size s = current->contentSize();
        // Adding the count before taking one off keeps the remainder from going negative. At entry
        // 0 the left neighbour is (0 + 5 - 1) % 5 = 4, the exit, and the right one is 1.
        const int neighbours[2] = {(c_ + ENTRY_COUNT - 1) % ENTRY_COUNT, (c_ + 1) % ENTRY_COUNT};
        for (int k = 0; k < 2; ++k) {
            auto item = carousel_[neighbours[k]].lock();
            if (!item) continue;
            // Neighbours are shown but stay disabled from the loop above. Only the middle entry
            // can be chosen, which is why toMainScene can go by c_ and ignore its sender.
            item->setVisible(true);
            item->setScale(kNeighbourScale);
            item->setOpacity(kNeighbourOpacity);
            // Measured from the current entry's size: if that is 200 by 80, the neighbours stand
            // 160 to either side and 12 lower.
            item->setPosition((k == 0 ? -0.8f : 0.8f) * s.width, y - 0.15f * s.height);
        }
    }
}

void CMainUILayer::setCarouselShown(bool shown) {
    if (shown) {
        // Showing goes through initMenu because only three of the entries may appear; hiding can
        // simply take them all.
        initMenu();
    } else {
        for (const auto& item : carousel_) setItemShown(item, false);
    }
    setItemShown(leftArrow_, shown);
    setItemShown(rightArrow_, shown);
}

void CMainUILayer::toLeftArrow(MenuItem*) {
    Music::playClickEffect();
    // The entry on the left moves to the middle, wrapping from the first to the last. The sender
    // is not used, so menuLeft can pass null.
    c_ = (c_ + ENTRY_COUNT - 1) % ENTRY_COUNT;
    initMenu();
}

void CMainUILayer::toRightArrow(MenuItem*) {
    Music::playClickEffect();
    c_ = (c_ + 1) % ENTRY_COUNT;
    initMenu();
}

// Prepares the screen for a panel but shows none; the caller does that next. TouchCall is the
// counterpart and has to undo each step made here.
void CMainUILayer::enterPanel() {
    if (auto bg = background_.lock()) bg->setColor(menus::kDimmed);
    setCarouselShown(false);
    setItemShown(backButton_, true);
    setShown(title_, false);
}

void CMainUILayer::toMainScene(MenuItem*) {
    Music::playClickEffect();
    // c_ keeps its value while a panel is open. TouchCall depends on that to tell whether it is
    // the options panel being left.
    switch (c_) {
        case ENTRY_NEW_GAME:
            menus::openScreen(skybolt::Screen::Select);
            break;
        case ENTRY_HIGH_SCORES:
            enterPanel();
            setShown(highScorePanel_, true);
            break;
        case ENTRY_OPTIONS:
            enterPanel();
            setOptionsShown(true);
            break;
        case ENTRY_HELP:
            enterPanel();
            setShown(helpPanel_, true);
            break;
        case ENTRY_EXIT:
            toExitDialog();
            break;
    }
}

// ---- panels and the exit dialog ------------------------------------------------

void CMainUILayer::setOptionsShown(bool shown) {
    setShown(optionsPanel_, shown);
    if (auto menu = optionsMenu_.lock()) {
        // The menu is disabled as well as hidden, so that its toggles cannot be worked while the
        // panel is closed.
        menu->setVisible(shown);
        menu->setEnabled(shown);
    }
    setShown(musicSlider_, shown);
    setShown(effectsSlider_, shown);
    setShown(difficultySlider_, shown);
}

void CMainUILayer::setExitDialogShown(bool shown) {
    setItemShown(exitDialog_, shown);
    setItemShown(yes_, shown);
    setItemShown(no_, shown);
}

// Closes whichever panel is open without asking which: it hides all three and restores the
// background, title and arrows. A new panel has to be hidden here too, or it would stay over the
// carousel.
void CMainUILayer::TouchCall(MenuItem*) {
    if (auto bg = background_.lock()) bg->setColor(savedColor_);
    setItemShown(backButton_, false);
    setItemShown(leftArrow_, true);
    setItemShown(rightArrow_, true);
    setShown(highScorePanel_, false);
    setShown(helpPanel_, false);
    setShown(title_, true);
    setOptionsShown(false);
    // The options reach the settings store only when the player leaves their panel.
    if (c_ == ENTRY_OPTIONS) CGlobalData::getSingleton()->setOption();
    initMenu();
    Music::playClickEffect();
}

// Reached from the carousel's exit entry and from the back key. Unlike enterPanel it neither dims
// the background nor hides the title, so CancelCall has neither to restore.
void CMainUILayer::toExitDialog() {
    setCarouselShown(false);
    setExitDialogShown(true);
    Music::playClickEffect();
}

void CMainUILayer::toEnterSceneCall(MenuItem*) {
    Music::playClickEffect();
    engine::Director::shared().end();
}

void CMainUILayer::CancelCall(MenuItem*) {
    setExitDialogShown(false);
    setItemShown(leftArrow_, true);
    setItemShown(rightArrow_, true);
    // Brings back the carousel entries that toExitDialog hid, with the same one in the middle,
    // since c_ has not changed.
    initMenu();
    Music::playClickEffect();
}

void CMainUILayer::menuLeft() {
    if (openPanel() == PANEL_NONE) toLeftArrow(nullptr);
    else CHostControls::menuLeft();
}

void CMainUILayer::menuRight() {
    if (openPanel() == PANEL_NONE) toRightArrow(nullptr);
    else CHostControls::menuRight();
}

// The entry in the middle of the carousel, the exit dialog's "yes", a panel's back button.
engine::MenuItemPtr CMainUILayer::naturalFocus() const {
    switch (openPanel()) {
        // The range test covers a carousel that is still empty, where indexing would run past the
        // end; the answer is then null.
        case PANEL_NONE: return c_ >= 0 && c_ < int(carousel_.size()) ? carousel_[std::size_t(c_)].lock() : nullptr;
        case PANEL_EXIT_DIALOG: return yes_.lock();
        default: return backButton_.lock();
    }
}

void CMainUILayer::onBackKey() {
    // The dialog has to be tested first. It can be open with c_ at the exit entry or, when this
    // key opened it, at new game, and both would otherwise fall into one of the later branches.
    if (auto dialog = exitDialog_.lock(); dialog && dialog->isVisible()) CancelCall(nullptr);
    else if (c_ != ENTRY_NEW_GAME) TouchCall(nullptr);
    else toExitDialog();
}

CMainUILayer::Panel CMainUILayer::openPanel() const {
    // Visibility is the only record of what is open, so there is no separate field to keep in
    // step. A reference whose node is gone counts as hidden.
    auto shown = [](const auto& ref) {
        auto node = ref.lock();
        return node && node->isVisible();
    };
    if (shown(exitDialog_)) return PANEL_EXIT_DIALOG;
    if (shown(highScorePanel_)) return PANEL_HIGH_SCORES;
    if (shown(optionsPanel_)) return PANEL_OPTIONS;
    if (shown(helpPanel_)) return PANEL_HELP;
    return PANEL_NONE;
}

void CMainUILayer::dumpState(skybolt::JsonWriter& out) const {
    out.field("carousel", c_);
    // The panel is written as a name, so a reader of the dump does not depend on the order of the
    // enum.
    out.field("panel", panelName(openPanel()));
}
