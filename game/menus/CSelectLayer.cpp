/*
 * Builds a column of plane buttons and turns a tap on an open one into the selected plane. init
 * calls addPlaneUI once per plane, which appends to planes_ and locks_ in step, so one index names
 * the button, its lock and the plane, and also travels in the button's user data. Whether a plane
 * is open is read from CGlobalData at each question through isPlaneOpen and is not stored here. A
 * successful choice goes back into CGlobalData before the level screen opens.
 */
#include "game/menus/CSelectLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "game/menus/MenuArt.h"
#include "game/state/CGlobalData.h"
#include "game/state/LanguagePrefix.h"
#include "game/state/Music.h"

namespace {

// Time per frame, the same in both directions of the banking.
constexpr float kFrameSeconds = 0.15f;
// The banking plane's box and where it sits on its button.
constexpr engine::Size kPlaneBox{311.f, 221.f};
constexpr float kPlaneX = 75.f;
// The lock sits near the button's right end, a quarter up.
constexpr float kLockInset = 13.f;

// The pattern must take a string first and an integer second: "%s%02d" with "PC_Plane" and 1 gives
// "PC_Plane01".
std::string numbered(const char* pattern, const std::string& text, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, text.c_str(), n);
    return buffer;
}

}  // namespace

std::shared_ptr<CSelectLayer> CSelectLayer::create() {
    auto layer = std::make_shared<CSelectLayer>();
    return layer->init() ? layer : nullptr;
}

// With planeUnlock at 2, planes 0, 1 and 2 are open. The index is not range-checked, so a negative
// one could pass as open.
bool CSelectLayer::isPlaneOpen(int n) { return CGlobalData::getSingleton()->planeUnlock >= n; }

bool CSelectLayer::init() {
    prefix_ = languagePrefix();
    addChild(menus::menuBackground(true));

    auto menu = engine::Menu::create();
    addChild(menu);
    // Indexes count from 0 but the picture names from 1. The locks are set after the loop because
    // setPlaneLock walks the finished list.
    for (int n = 0; n < kPlaneCount; ++n) addPlaneUI(numbered("%s%02d", "PC_Plane", n + 1), *menu);
    setPlaneLock();

    auto back = menus::pictureItem(prefix_ + "Back.png", engine::weakCall(this, &CSelectLayer::toMainCall));
    back->setPosition(menus::lowerLeftOffset(back->contentSize()));
    menu->addChild(back);
    backButton_ = back;

    Music::playMainUIBgMusic();
    setBackKeyEnabled(true);
    return true;
}

// The index is the number of planes added so far, so it must be read before push_back, and planes
// have to be added in order.
void CSelectLayer::addPlaneUI(const std::string& animationName, engine::Menu& menu) {
    const int n = static_cast<int>(planes_.size());
    auto button = menus::pictureItem(numbered("%sPlane%02d.png", prefix_, n + 1),
                                     engine::weakCall(this, &CSelectLayer::selectPlaneCall));
    const engine::Size size = button->contentSize();
    // Each button sits 1.1 heights below the one before, leaving a gap of a tenth: with pictures
    // 100 high, the third is 220 below the first.
    button->setPosition(0.f, 0.3f * engine::kScreenSize.height - 1.1f * size.height * static_cast<float>(n));
    button->setUserData(n);
    planes_.push_back(button);
    addAnimation(*button, animationName);

    auto lock = engine::Sprite::createWithFrameName("Lock.png");
    lock->setPosition(size.width - kLockInset, size.height * 0.25f);
    button->addChild(lock);
    locks_.push_back(lock);
    menu.addChild(button);
}

void CSelectLayer::addAnimation(engine::MenuItem& button, const std::string& animationName) {
    auto plane = engine::Sprite::create();
    plane->setContentSize(kPlaneBox);
    plane->setAnchorPoint({0.5f, 0.5f});
    plane->setPosition(kPlaneX, button.contentSize().height / 2);
    button.addChild(plane);

    // PC_Plane01_0001.png ...: banking one way, then the same frames backwards.
    engine::AnimationPtr forward = engine::Animation::fromPattern(animationName + "_", 4, kFrameSeconds, true);
    // Works on a copy, so reversing it leaves the forward run intact. Without frames the button
    // stays usable, only without a moving plane.
    std::vector<engine::SpriteFramePtr> frames = forward->frames();
    if (frames.empty()) return;
    plane->setDisplayFrame(frames.front());  // never blank between the two runs
    std::reverse(frames.begin(), frames.end());
    // The backward run begins with the frame that ended the forward one, so the plane rests for
    // two frame times, 0.3 s, at each turn.
    engine::AnimationPtr backward = engine::Animation::create(std::move(frames), kFrameSeconds, true);
    plane->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::Animate::create(forward), engine::Animate::create(backward))));
}

// Recomputes each lock from the stored progress, so it can be called again after that changes.
void CSelectLayer::setPlaneLock() {
    for (int i = 0; i < static_cast<int>(locks_.size()); ++i) menus::setShown(locks_[i], !isPlaneOpen(i));
}

void CSelectLayer::selectPlaneCall(engine::MenuItem* sender) {
    if (!sender) return;
    const int n = sender->userData();
    if (!isPlaneOpen(n)) return;  // a locked plane stays silent
    Music::playClickEffect();
    // Stored before the screen changes, so that the level screen is built with the new choice
    // already in place.
    CGlobalData::getSingleton()->setSelectedPlayerID(static_cast<unsigned>(n));
    menus::openScreen(skybolt::Screen::Level);
}

void CSelectLayer::toMainCall(engine::MenuItem*) {
    Music::playClickEffect();
    menus::openScreen(skybolt::Screen::MainMenu);
}

// Passing null is fine because toMainCall ignores its sender.
void CSelectLayer::BackKeyClicked() { toMainCall(nullptr); }

// The plane flown last, while it is open; else the first.
engine::MenuItemPtr CSelectLayer::naturalFocus() const {
    // A stored plane 4 with planeUnlock at 2 falls back to 0. The range is tested before
    // isPlaneOpen, and the last line covers an empty list.
    int n = CGlobalData::getSingleton()->selectedPlane;
    if (n < 0 || n >= static_cast<int>(planes_.size()) || !isPlaneOpen(n)) n = 0;
    return n < static_cast<int>(planes_.size()) ? planes_[std::size_t(n)].lock() : nullptr;
}

void CSelectLayer::dumpState(skybolt::JsonWriter& out) const {
    const CGlobalData* g = CGlobalData::getSingleton();
    out.field("selectedPlane", g->selectedPlane);
    out.field("planeUnlock", g->planeUnlock);
}
