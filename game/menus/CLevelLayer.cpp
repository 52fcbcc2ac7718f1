/*
 * Fills a column with one button per level, each carrying its lock and, on a desktop, its star
 * marks. The buttons, the locks and the star table share one index, which also travels in the
 * button's user data to the tap call-back. The locks on show, the taps and the keyboard focus all
 * ask isLevelOpen, so the picture and the behaviour agree. A tap on an open level first stores the
 * index in the global data and then opens the mission screen.
 */
#include "game/menus/CLevelLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "game/menus/MenuArt.h"
#include "game/state/CGlobalData.h"
#include "game/state/HostCapabilities.h"
#include "game/state/LanguagePrefix.h"
#include "game/state/LevelRules.h"
#include "game/state/Music.h"

namespace {

// The lock sits near the button's right end, half way up.
constexpr float kLockInset = 9.f;
// The level's stars (0-3) as small marks left of the lock; unearned ones dim.
constexpr int kMarks = 3;
constexpr float kMarkScale = 0.36f;
constexpr float kMarkSpacing = 20.f;
constexpr float kMarksRight = 58.f;  // from the button's right end to the last mark's centre
constexpr float kMarksY = 0.7f;      // of the button's height, from its bottom: the caption's line
constexpr engine::Color3B kUnearned{70, 70, 78};

// The selected plane's highest unlocked level index.
int unlockedLevel() {
    const CGlobalData* g = CGlobalData::getSingleton();
    const int plane = g->selectedPlane;
    // A selected plane outside the table counts as having index 0 unlocked, which leaves the first
    // level and the endless one open.
    if (plane < 0 || plane >= static_cast<int>(g->planeLevelUnlock.size())) return 0;
    return g->planeLevelUnlock[static_cast<std::size_t>(plane)];
}

}  // namespace

std::shared_ptr<CLevelLayer> CLevelLayer::create() {
    auto layer = std::make_shared<CLevelLayer>();
    return layer->init() ? layer : nullptr;
}

// With an unlocked index of 2, the indexes 0, 1 and 2 are open, and so is the endless level's.
bool CLevelLayer::isLevelOpen(int i) { return i == levelIndex(kEndlessLevel) || i <= unlockedLevel(); }

bool CLevelLayer::init() {
    prefix_ = languagePrefix();
    auto menu = engine::Menu::create();
    addChild(menus::menuBackground(true));
    for (int n = 0; n < kLevelCount; ++n) addLevelToUI(*menu);
    // Has to follow the loop, since it walks the locks that addLevelToUI has collected.
    setLevelLock();

    auto back = menus::pictureItem(prefix_ + "Back.png", engine::weakCall(this, &CLevelLayer::CalltoPlayer));
    back->setPosition(menus::lowerLeftOffset(back->contentSize()));
    menu->addChild(back);
    backButton_ = back;
    addChild(menu);

    Music::playMainUIBgMusic();
    setBackKeyEnabled(true);
    return true;
}

void CLevelLayer::addLevelToUI(engine::Menu& menu) {
    // The number of buttons so far is the new button's index, so each call must push exactly one
    // button and one lock, or the lists fall out of step.
    const int n = static_cast<int>(levels_.size());
    char name[32];
    std::snprintf(name, sizeof name, "%sLevel%02d.png", prefix_.c_str(), levelOfIndex(n));
    auto button = menus::pictureItem(name, engine::weakCall(this, &CLevelLayer::CallselectLevel));
    const engine::Size size = button->contentSize();
    // Each button sits 1.01 of its height below the one before. On a screen 800 high with buttons
    // of 60, the offsets run 240, 179.4, 118.8 and so on.
    button->setPosition(0.f, 0.3f * engine::kScreenSize.height - 1.01f * size.height * static_cast<float>(n));
    button->setUserData(n);
    levels_.push_back(button);

    auto lock = engine::Sprite::createWithFrameName("Lock.png");
    lock->setPosition(size.width - kLockInset, size.height / 2);
    button->addChild(lock);
    locks_.push_back(lock);
    // A level past the end of the star table gets no marks; the test also keeps the read below in
    // bounds.
    const bool campaign = n < int(CGlobalData::getSingleton()->levelStars.size());
    if (campaign && hostCapabilities().isDesktop) addStarMarks(*button, CGlobalData::getSingleton()->levelStars[std::size_t(n)]);
    menu.addChild(button);
}

void CLevelLayer::addStarMarks(engine::Node& button, int earned) {
    const engine::Size size = button.contentSize();
    for (int i = 0; i < kMarks; ++i) {
        auto mark = engine::Sprite::createWithFrameName("ScoreStar.png");
        mark->setScale(kMarkScale);
        // Counts from the right so that the last mark stays put. On a button 300 wide the centres
        // are 202, 222 and 242; with two stars earned, the one at 242 is dim.
        mark->setPosition(size.width - kMarksRight - kMarkSpacing * float(kMarks - 1 - i), kMarksY * size.height);
        if (i >= earned) mark->setColor(kUnearned);
        button.addChild(mark);
    }
}

// Reads the selected plane's progress at the time of the call, so a change of plane or progress
// needs another call to show.
void CLevelLayer::setLevelLock() {
    for (int i = 0; i < static_cast<int>(locks_.size()); ++i) menus::setShown(locks_[i], !isLevelOpen(i));
}

// The first open campaign level without a star yet, else the furthest open one
// (the endless level, the last button, is always open and never natural).
engine::MenuItemPtr CLevelLayer::naturalFocus() const {
    const CGlobalData* g = CGlobalData::getSingleton();
    // The minus one leaves out the endless button, and the minimum keeps the index inside both
    // lists.
    const int campaign = std::min(static_cast<int>(levels_.size()) - 1, static_cast<int>(g->levelStars.size()));
    int chosen = -1;
    // Stops at the first closed level. If indexes 0 to 3 are open with stars 3, 2, 0, 0, index 2
    // is chosen; with 3, 2, 1, 1 no level breaks the loop and index 3 remains.
    for (int i = 0; i < campaign && isLevelOpen(i); ++i) {
        chosen = i;
        if (g->levelStars[std::size_t(i)] == 0) break;
    }
    return chosen < 0 ? nullptr : levels_[std::size_t(chosen)].lock();
}

void CLevelLayer::CallselectLevel(engine::MenuItem* sender) {
    Music::playClickEffect();  // a locked level clicks too, and does nothing more
    if (!sender) return;
    const int a = sender->userData();
    if (!isLevelOpen(a)) return;
    // The index is stored, not the level's number, and before the screen changes, so the choice is
    // already in place when the mission screen opens.
    CGlobalData::getSingleton()->setLevelID(static_cast<unsigned>(a));
    menus::openScreen(skybolt::Screen::Mission);
}

void CLevelLayer::CalltoPlayer(engine::MenuItem*) {
    Music::playClickEffect();
    menus::openScreen(skybolt::Screen::Select);
}

// CalltoPlayer ignores its sender, so the key can pass null.
void CLevelLayer::ClickKeyBack() { CalltoPlayer(nullptr); }

void CLevelLayer::dumpState(skybolt::JsonWriter& out) const {
    const CGlobalData* g = CGlobalData::getSingleton();
    out.field("selectedPlane", g->selectedPlane);
    out.field("levelUnlock", unlockedLevel());
}
