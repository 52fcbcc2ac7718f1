#pragma once
// The front screen: a five-entry carousel (new game, high scores, options,
// help, exit) with arrows, three full-screen panels sharing one back button,
// and the exit dialog. The options panel edits the global options at once and
// stores them only when the player leaves it. Creating the layer reseeds the
// game's random numbers.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/Slider.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHostControls.h"
#include "game/state/LevelRules.h"

class CMainUILayer : public engine::Layer, public CDumpable, public CHostControls {
public:
    // Carousel entries, in the order of the index c.
    enum Entry { ENTRY_NEW_GAME = 0, ENTRY_HIGH_SCORES, ENTRY_OPTIONS, ENTRY_HELP, ENTRY_EXIT, ENTRY_COUNT };
    // What the screen shows besides the background.
    enum Panel { PANEL_NONE = 0, PANEL_HIGH_SCORES, PANEL_OPTIONS, PANEL_HELP, PANEL_EXIT_DIALOG };
    // Slider tags, told apart by the one slider call-back.
    static constexpr int kMusicSliderTag = 100;
    static constexpr int kEffectsSliderTag = 200;
    static constexpr int kDifficultySliderTag = 300;
    // Toggle tags, so that a script finds each toggle (they share their pictures).
    enum ToggleTag { TOGGLE_MUSIC = 1, TOGGLE_EFFECTS, TOGGLE_TOUCH, TOGGLE_TILT, TOGGLE_RUN, TOGGLE_DOUBLE };

    // Builds the layer and runs its set-up; null when the set-up fails.
    static std::shared_ptr<CMainUILayer> create();

    int carouselIndex() const { return c_; }
    Panel openPanel() const;

    // Menu-item call-backs (the sender is the tapped item).
    void toMainScene(engine::MenuItem* sender);
    void toLeftArrow(engine::MenuItem* sender);
    void toRightArrow(engine::MenuItem* sender);
    void toEnterSceneCall(engine::MenuItem* sender);
    void CancelCall(engine::MenuItem* sender);
    void TouchCall(engine::MenuItem* sender);
    void toMusicSet(engine::MenuItem* sender);
    void toSoundEfficSet(engine::MenuItem* sender);
    void toTouchSet(engine::MenuItem* sender);
    void toGravitySet(engine::MenuItem* sender);
    void toBonsRunSet(engine::MenuItem* sender);
    void toBonsDoubleSet(engine::MenuItem* sender);
    void toSliderControl(engine::Slider* sender);

    void initMenu();
    void toExitDialog();
    void onBackKey() override;

    // Keyboard and pad: Left and Right turn the carousel; on a panel they move the focus.
    void menuLeft() override;
    void menuRight() override;
    engine::MenuItemPtr naturalFocus() const override;
    void onEnter() override { takeHostControls(*this); }
    void dumpState(skybolt::JsonWriter& out) const override;

protected:
    virtual bool init();

private:
    void buildCarousel();
    void buildExitDialog();
    void buildHighScorePanel();
    void buildOptions();
    engine::MenuItemTogglePtr addToggle(engine::Vec2 offset, int tag, engine::MenuItem::Callback callback,
                                        int initialState);
    engine::SliderPtr addSlider(engine::Vec2 position, const char* fill, int tag, float value);
    void applySoundState();
    // Hides the carousel and arrows and dims the background behind a panel.
    void enterPanel();
    void setCarouselShown(bool shown);
    void setOptionsShown(bool shown);
    void setExitDialogShown(bool shown);
    std::string localized(const char* name) const { return prefix_ + name; }

    // Children of this layer, held weakly: the tree owns them.
    template <class T>
    using Ref = std::weak_ptr<T>;
    engine::Size win_;
    Ref<engine::MenuItem> leftArrow_, rightArrow_;
    std::string prefix_;
    int c_ = ENTRY_NEW_GAME;
    std::vector<Ref<engine::MenuItem>> carousel_;
    Ref<engine::MenuItem> exitDialog_, yes_, no_;
    Ref<engine::Menu> mainMenu_, optionsMenu_;
    Ref<engine::MenuItem> backButton_;
    Ref<engine::Slider> musicSlider_, effectsSlider_, difficultySlider_;
    Ref<engine::Sprite> optionsPanel_;
    Ref<engine::MenuItemToggle> musicToggle_, effectsToggle_, touchToggle_, tiltToggle_, runToggle_, doubleToggle_;
    Ref<engine::Sprite> highScorePanel_, helpPanel_;
    Ref<engine::LabelAtlas> totalLabel_;
    std::array<Ref<engine::LabelAtlas>, kLevelCount> levelLabels_;
    Ref<engine::Sprite> background_, title_;
    engine::Color3B savedColor_;
};
