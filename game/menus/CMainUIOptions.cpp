// The options panel of the main menu: six toggles and three sliders that
// change the global options at once; they are stored when the panel is left.

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/WeakCall.h"
#include "engine/services/Audio.h"
#include "engine/ui/ColorRect.h"
#include "game/menus/CMainUILayer.h"
#include "game/state/CGlobalData.h"
#include "game/state/HostCapabilities.h"
#include "game/state/Music.h"

using engine::MenuItem;
using engine::Vec2;

namespace {

// Over the tilt row of the options panel (menu offsets: "TILT" and its box).
constexpr engine::Rect kTiltShade{-146.f, -248.f, 128.f, 48.f};
constexpr engine::Color4B kShadeColor{14, 18, 24, 180};

// The unmarked state of an options toggle: nothing drawn, but as large as the
// mark so that the empty box stays tappable.
engine::SpriteFramePtr emptyToggleFrame() {
    static const engine::SpriteFramePtr frame = [] {
        auto f = std::make_shared<engine::SpriteFrame>();
        f->name = "SelectEmpty";  // drawn by no sheet; the name tells the state in dumps
        f->width = 46;
        f->height = 46;
        return engine::SpriteFramePtr(f);
    }();
    return frame;
}

// A slider that cannot be moved says so by fading.
void setSliderEnabled(const std::weak_ptr<engine::Slider>& ref, bool enabled) {
    auto slider = ref.lock();
    if (!slider) return;
    slider->setEnabled(enabled);
    slider->setCascadeOpacityEnabled(true);
    slider->setOpacity(enabled ? 255 : 110);
}

// Two toggles that stand for one choice: the tapped one stays marked, the other clears.
void choose(const std::weak_ptr<engine::MenuItemToggle>& chosen, const std::weak_ptr<engine::MenuItemToggle>& other) {
    if (auto t = chosen.lock()) t->setSelectedIndex(0);
    if (auto t = other.lock()) t->setSelectedIndex(1);
}

}  // namespace

void CMainUILayer::buildOptions() {
    auto panel = engine::Sprite::createWithFrameName(localized("Option.png"));
    panel->setPosition(win_.width / 2, win_.height / 2);
    addChild(panel);
    optionsPanel_ = panel;

    auto menu = engine::Menu::create();
    addChild(menu);
    optionsMenu_ = menu;

    // The mark shows a switched-off sound channel and the chosen control and power-up modes.
    const CGlobalData* g = CGlobalData::getSingleton();
    musicToggle_ = addToggle({-84.f, 232.f}, TOGGLE_MUSIC, engine::weakCall(this, &CMainUILayer::toMusicSet),
                             g->soundOn ? 1 : 0);
    effectsToggle_ = addToggle({-84.f, 134.f}, TOGGLE_EFFECTS,
                               engine::weakCall(this, &CMainUILayer::toSoundEfficSet), g->fxMuted ? 0 : 1);
    touchToggle_ = addToggle({-44.f, -175.f}, TOGGLE_TOUCH, engine::weakCall(this, &CMainUILayer::toTouchSet),
                             g->touchControl ? 0 : 1);
    tiltToggle_ = addToggle({-44.f, -224.f}, TOGGLE_TILT, engine::weakCall(this, &CMainUILayer::toGravitySet),
                            g->gravityControl ? 0 : 1);
    runToggle_ = addToggle({152.f, -175.f}, TOGGLE_RUN, engine::weakCall(this, &CMainUILayer::toBonsRunSet),
                           g->runOption ? 0 : 1);
    doubleToggle_ = addToggle({152.f, -224.f}, TOGGLE_DOUBLE,
                              engine::weakCall(this, &CMainUILayer::toBonsDoubleSet), g->doubleOption ? 0 : 1);

    musicSlider_ = addSlider({win_.width / 2, 0.75f * win_.height - 9.f}, "Volume_bar.png", kMusicSliderTag,
                             g->musicVolume);
    effectsSlider_ = addSlider({win_.width / 2, 0.625f * win_.height - 9.f}, "Volume_bar.png", kEffectsSliderTag,
                               g->fxVolume);
    difficultySlider_ = addSlider({win_.width / 2, 0.4625f * win_.height - 9.f}, "Difficulty_bar.png",
                                  kDifficultySliderTag, g->difficulty);
    // A device that cannot be tilted keeps the tilt choice out of reach and
    // shows the control that steers: a stored "Gravity" still flies by the mouse.
    if (!hostCapabilities().hasTiltSensor) {
        touchToggle_.lock()->setSelectedIndex(0);
        auto tilt = tiltToggle_.lock();
        tilt->setSelectedIndex(1);
        tilt->setEnabled(false);
        // The row is shaded: "TILT" and its box read as out of use.
        auto shade = engine::ColorRect::create(kTiltShade.size, kShadeColor);
        shade->setPosition(kTiltShade.origin);
        optionsMenu_.lock()->addChild(shade);
    }
    setOptionsShown(false);
}

engine::MenuItemTogglePtr CMainUILayer::addToggle(Vec2 offset, int tag, MenuItem::Callback callback,
                                                  int initialState) {
    engine::SpriteFramePtr mark = engine::SpriteFrameCache::shared().frameByName("Select.png");
    engine::SpriteFramePtr empty = emptyToggleFrame();
    auto toggle = engine::MenuItemToggle::create({MenuItem::createWithFrames(mark, mark, mark),
                                                  MenuItem::createWithFrames(empty, empty, empty)},
                                                 std::move(callback));
    toggle->setSelectedIndex(initialState);
    toggle->setPosition(offset);
    optionsMenu_.lock()->addChild(toggle, 0, tag);
    return toggle;
}

engine::SliderPtr CMainUILayer::addSlider(Vec2 position, const char* fill, int tag, float value) {
    auto slider = engine::Slider::create("Volume_BG.png", fill, "Volume_Thumb.png");
    slider->setMinimumValue(0.f);
    slider->setMaximumValue(1.f);
    slider->setValue(value);
    slider->setPosition(position);
    slider->setValueChangedCallback(engine::weakCall(this, &CMainUILayer::toSliderControl));
    addChild(slider, 0, tag);
    return slider;
}

void CMainUILayer::applySoundState() {
    const CGlobalData* g = CGlobalData::getSingleton();
    Music::setBackgroundMusicVolume(g->soundOn ? g->musicVolume : 0.f);
    setSliderEnabled(musicSlider_, g->soundOn);
    Music::setEffectVolume(g->fxMuted ? 0.f : g->fxVolume);
    setSliderEnabled(effectsSlider_, !g->fxMuted);
}

void CMainUILayer::toMusicSet(MenuItem*) {
    CGlobalData* g = CGlobalData::getSingleton();
    g->soundOn = !g->soundOn;
    Music::setBackgroundMusicVolume(g->soundOn ? g->musicVolume : 0.f);
    setSliderEnabled(musicSlider_, g->soundOn);
    // Switching the sound on is heard at once, even when the menu opened silent.
    if (g->soundOn && !engine::Audio::shared().isMusicPlaying()) Music::playMainUIBgMusic();
}

void CMainUILayer::toSoundEfficSet(MenuItem*) {
    CGlobalData* g = CGlobalData::getSingleton();
    g->fxMuted = !g->fxMuted;
    Music::setEffectVolume(g->fxMuted ? 0.f : g->fxVolume);
    setSliderEnabled(effectsSlider_, !g->fxMuted);
}

void CMainUILayer::toTouchSet(MenuItem*) {
    choose(touchToggle_, tiltToggle_);
    CGlobalData* g = CGlobalData::getSingleton();
    g->gravityControl = false;
    g->touchControl = true;
}

void CMainUILayer::toGravitySet(MenuItem*) {
    choose(tiltToggle_, touchToggle_);
    CGlobalData* g = CGlobalData::getSingleton();
    g->touchControl = false;
    g->gravityControl = true;
}

void CMainUILayer::toBonsRunSet(MenuItem*) {
    choose(runToggle_, doubleToggle_);
    CGlobalData* g = CGlobalData::getSingleton();
    g->doubleOption = false;
    g->runOption = true;
}

void CMainUILayer::toBonsDoubleSet(MenuItem*) {
    choose(doubleToggle_, runToggle_);
    CGlobalData* g = CGlobalData::getSingleton();
    g->runOption = false;
    g->doubleOption = true;
}

void CMainUILayer::toSliderControl(engine::Slider* sender) {
    if (!sender) return;
    CGlobalData* g = CGlobalData::getSingleton();
    switch (sender->tag()) {
        case kMusicSliderTag:
            if (g->soundOn) {
                g->musicVolume = sender->value();
                Music::setBackgroundMusicVolume(g->musicVolume);
            } else {
                sender->setValue(g->musicVolume);
            }
            break;
        case kEffectsSliderTag:
            if (!g->fxMuted) {
                g->fxVolume = sender->value();
                Music::setEffectVolume(g->fxVolume);
            } else {
                sender->setValue(g->fxVolume);
            }
            break;
        case kDifficultySliderTag:
            g->difficulty = sender->value();
            break;
        default:
            break;
    }
}
