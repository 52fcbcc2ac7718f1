/*
 * Drives the main menu with taps, drags, arrow keys and the back key, and checks the open panel,
 * the shared game state, the audio volumes and the stored options. SetUp shows the menu scene and
 * keeps its layer in `menu`; reopen() builds it again when a test needs it to start from changed
 * state. open() reaches a panel through the carousel, so it needs all panels closed: the arrows
 * are hidden while one is open. Toggles and sliders are looked up by tag in the built screen, so
 * the checks see what is shown as well as what is stored.
 */
#include <cstdlib>
#include <vector>

#include "MenuFixture.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/Slider.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/MenuFocus.h"
#include "game/menus/CMainUILayer.h"
#include "game/app/CMainUIScene.h"
#include "game/state/HostCapabilities.h"

namespace {

// In the carousel's order: an entry's place here equals carouselIndex() when that entry is in the
// middle.
const char* const kEntries[] = {"EN_NewGame.png", "EN_HighScores.png", "EN_Options.png", "EN_Helps.png",
                                "EN_Exit.png"};

class MainMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the code would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        show(CMainUIScene::scene());
        menu = screen<CMainUILayer>();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        // Lets go of the layer before the base class tears down, so that this reference does not
        // keep it alive any longer.
        menu.reset();
        MenuTest::TearDown();
    }

    // Builds the menu again from the global state as it is now.
    void reopen() {
        // Drops the old layer first, so that the test does not hold it while the new scene is
        // built.
        menu.reset();
        show(CMainUIScene::scene());
        menu = screen<CMainUILayer>();
    }
    engine::MenuItemPtr entry(int c) const {
        // Finds hidden entries as well, which the carousel test relies on when it looks at all
        // five.
        return std::dynamic_pointer_cast<engine::MenuItem>(findFrame(kEntries[c]));
    }
    // Turns the carousel with the arrows until entry c is in the middle, then taps it.
    void open(int c) {
        while (menu->carouselIndex() != c) tap("RightArrow.png");
        // Only the middle entry takes taps. The loop turns to the right only, so going from entry
        // 4 to entry 1 takes two taps, by way of 0.
        tap(kEntries[c]);
    }
    // The toggles are spread over several menus under the options picture, so each menu is asked
    // for the tag in turn. Returns null if none has it as a toggle.
    std::shared_ptr<engine::MenuItemToggle> toggle(int tag) const {
        auto options = findFrame("EN_Option.png")->parent();
        for (const engine::NodePtr& child : options->children()) {
            if (auto m = std::dynamic_pointer_cast<engine::Menu>(child)) {
                if (auto t = std::dynamic_pointer_cast<engine::MenuItemToggle>(m->getChildByTag(tag))) return t;
            }
        }
        return nullptr;
    }
    // Unlike the toggles, the sliders hang directly on the menu layer.
    std::shared_ptr<engine::Slider> slider(int tag) const {
        return std::dynamic_pointer_cast<engine::Slider>(menu->getChildByTag(tag));
    }
    void tapToggle(int tag) { tapAt(centre(toggle(tag))); }

    std::shared_ptr<CMainUILayer> menu;
};

}  // namespace

TEST_F(MainMenuTest, TheArrowsTurnTheCarouselRoundBothWays) {
    // Left from new game shows exit; right from exit shows new game.
    struct Case { const char* arrow; int presses; int expected; };
    // Each case starts with new game in the middle and counts modulo 5: seven presses to the right
    // end on 2, five either way end on 0. The loop at the end of each case turns back to 0 for the
    // next.
    const Case cases[] = {{"LeftArrow.png", 1, 4}, {"LeftArrow.png", 5, 0}, {"RightArrow.png", 4, 4},
                          {"RightArrow.png", 5, 0}, {"RightArrow.png", 7, 2}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.presses; ++i) tap(c.arrow);
        ASSERT_EQ(menu->carouselIndex(), c.expected) << c.arrow << " x" << c.presses;
        // Centre entry: full size and tappable; the two neighbours: small, faded, not tappable.
        for (int k = 0; k < 5; ++k) {
            engine::MenuItemPtr item = entry(k);
            const bool centre = k == c.expected;
            // Adding 4 is one step to the left without going below zero: for entry 0 the
            // neighbours are 1 and 4.
            const bool neighbour = k == (c.expected + 1) % 5 || k == (c.expected + 4) % 5;
            // The other two entries are hidden altogether.
            EXPECT_EQ(item->isVisible(), centre || neighbour) << k;
            EXPECT_EQ(item->isEnabled(), centre) << k;
            if (centre) {
                EXPECT_FLOAT_EQ(item->scale(), 1.f);
            }
            if (neighbour) {
                EXPECT_FLOAT_EQ(item->scale(), 0.6f);
                EXPECT_EQ(item->opacity(), 150);
            }
        }
        while (menu->carouselIndex() != 0) tap("RightArrow.png");
    }
}

TEST_F(MainMenuTest, OnlyTheCentreEntryReactsToATap) {
    // The neighbours of new game are exit (left) and high scores (right).
    tapAt(centre(entry(4)) + engine::Vec2{-30.f, 0.f});
    // Both taps land 30 units outward from the neighbour's centre, away from the middle entry,
    // which would react.
    tapAt(centre(entry(1)) + engine::Vec2{30.f, 0.f});
    EXPECT_EQ(menu->openPanel(), CMainUILayer::PANEL_NONE);
    EXPECT_EQ(menu->carouselIndex(), 0);
    EXPECT_EQ(sceneClass(), "CMainUIScene");
    tap("EN_NewGame.png");
    // The new scene is in place only after a frame has run.
    frame();
    EXPECT_EQ(sceneClass(), "CSelectScene");
}

TEST_F(MainMenuTest, EachPanelOpensFromItsEntryAndHidesTheCarousel) {
    struct Case { int entry; CMainUILayer::Panel panel; const char* picture; };
    const Case cases[] = {{1, CMainUILayer::PANEL_HIGH_SCORES, "EN_HighScore.png"},
                          {2, CMainUILayer::PANEL_OPTIONS, "EN_Option.png"},
                          {3, CMainUILayer::PANEL_HELP, "EN_Help.png"},
                          {4, CMainUILayer::PANEL_EXIT_DIALOG, "EN_ISExit.png"}};
    for (const Case& c : cases) {
        // The carousel stays where the last case left it, so each turn here is a single step to
        // the right.
        open(c.entry);
        EXPECT_EQ(menu->openPanel(), c.panel);
        EXPECT_NE(findFrame(c.picture, true), nullptr);
        EXPECT_EQ(findFrame("LeftArrow.png", true), nullptr);
        EXPECT_EQ(findFrame(kEntries[c.entry], true), nullptr);
        // The exit dialog differs from the other panels: the title stays visible, and it closes by
        // its own No button instead of the back button.
        const bool dialog = c.panel == CMainUILayer::PANEL_EXIT_DIALOG;
        EXPECT_EQ(findFrame("EN_Title.png", true) != nullptr, dialog);
        EXPECT_EQ(findFrame("EN_TouchBack.png", true) != nullptr, !dialog);
        if (dialog) tap("EN_No.png");
        else tap("EN_TouchBack.png");
        EXPECT_EQ(menu->openPanel(), CMainUILayer::PANEL_NONE);
        EXPECT_EQ(menu->carouselIndex(), c.entry);  // the carousel keeps its place
        EXPECT_NE(findFrame("LeftArrow.png", true), nullptr);
        // White means no tint, so the background must be back to its own colours once the panel is
        // closed.
        EXPECT_EQ(findFrame("MainBG.png")->color(), (engine::Color3B{255, 255, 255}));
    }
}

TEST_F(MainMenuTest, TheBackKeyInEachState) {
    // New game in the middle: the exit dialog opens; a second press closes it.
    backKey();
    // From new game the back key gets to the exit dialog without turning the carousel, which is
    // why the index is still 0 after closing.
    EXPECT_EQ(menu->openPanel(), CMainUILayer::PANEL_EXIT_DIALOG);
    backKey();
    EXPECT_EQ(menu->openPanel(), CMainUILayer::PANEL_NONE);
    EXPECT_EQ(menu->carouselIndex(), 0);

    // Each panel closes, and the carousel stays where it was.
    for (int c : {1, 2, 3}) {
        open(c);
        backKey();
        EXPECT_EQ(menu->openPanel(), CMainUILayer::PANEL_NONE) << c;
        EXPECT_EQ(menu->carouselIndex(), c);
        EXPECT_NE(findFrame(kEntries[c], true), nullptr);
    }
    // The exit dialog opened from its entry closes too.
    open(4);
    backKey();
    EXPECT_EQ(menu->openPanel(), CMainUILayer::PANEL_NONE);
    // With exit in the middle and nothing open, nothing visible changes.
    backKey();
    EXPECT_EQ(menu->openPanel(), CMainUILayer::PANEL_NONE);
    EXPECT_EQ(menu->carouselIndex(), 4);
    // The back key alone never ends the program in any of these states; that takes a choice in the
    // dialog.
    EXPECT_TRUE(engine::Director::shared().isRunning());
}

TEST_F(MainMenuTest, YesEndsTheProgramAndNoGoesBack) {
    open(4);
    tap("EN_No.png");
    EXPECT_TRUE(engine::Director::shared().isRunning());
    // No turning needed: after No the carousel still has exit in the middle.
    tap("EN_Exit.png");
    // The dialog picture itself is not a button.
    tap("EN_ISExit.png");
    EXPECT_EQ(menu->openPanel(), CMainUILayer::PANEL_EXIT_DIALOG);
    tap("EN_Yes.png");
    EXPECT_FALSE(engine::Director::shared().isRunning());
}

TEST_F(MainMenuTest, HighScoresShowTheBestScoresAndTheirTotal) {
    g->bestScores = {1200, 0, 345, 0, 0, 0, 99, 4567};
    // The total is a value of its own and leaves out the eighth score: 1200 + 345 + 99 = 1644,
    // without the 4567.
    g->totalBest = 1644;
    reopen();
    open(1);
    std::vector<std::string> texts;
    // The total comes first, then the eight scores in level order, each padded to seven digits, so
    // 345 reads 0000345. The cast relies on every child of the picture being a label.
    for (const engine::NodePtr& child : findFrame("EN_HighScore.png")->children())
        texts.push_back(std::dynamic_pointer_cast<engine::LabelAtlas>(child)->string());
    EXPECT_EQ(texts, (std::vector<std::string>{"0001644", "0001200", "0000000", "0000345", "0000000", "0000000",
                                               "0000000", "0000099", "0004567"}));
}

TEST_F(MainMenuTest, SoundSwitchGatesTheMusicSliderAndTheVolume) {
    // A volume well above zero shows that the silence below comes from the switch and not from the
    // stored value.
    g->musicVolume = 0.8f;
    reopen();
    open(2);
    // First run: sound off, the music silent and its slider fixed.
    EXPECT_FLOAT_EQ(engine::Audio::shared().musicVolume(), 0.f);
    auto music = slider(CMainUILayer::kMusicSliderTag);
    EXPECT_FALSE(music->isEnabled());
    // On this toggle state 0 means off and state 1 means on.
    EXPECT_EQ(toggle(CMainUILayer::TOGGLE_MUSIC)->selectedIndex(), 0);

    tapToggle(CMainUILayer::TOGGLE_MUSIC);  // on
    EXPECT_TRUE(g->soundOn);
    EXPECT_TRUE(music->isEnabled());
    EXPECT_FLOAT_EQ(engine::Audio::shared().musicVolume(), 0.8f);
    EXPECT_EQ(engine::Audio::shared().currentMusic(), "sounds/MainUI.ogg");  // heard at once
    EXPECT_EQ(toggle(CMainUILayer::TOGGLE_MUSIC)->selectedIndex(), 1);

    const engine::Rect track = music->worldBoundingBox();
    // A quarter of the way along the track stands for 0.25. The drag must reach both the stored
    // volume and the one in use.
    drag({track.midX(), track.midY()}, {track.minX() + track.size.width * 0.25f, track.midY()});
    EXPECT_NEAR(g->musicVolume, 0.25f, 0.02f);
    EXPECT_NEAR(engine::Audio::shared().musicVolume(), 0.25f, 0.02f);

    tapToggle(CMainUILayer::TOGGLE_MUSIC);  // off: silent, and the slider does not move
    EXPECT_FALSE(g->soundOn);
    EXPECT_FLOAT_EQ(engine::Audio::shared().musicVolume(), 0.f);
    EXPECT_FALSE(music->isEnabled());
    // Would take the value almost to 1 if the slider still moved. Switching off silences the music
    // but keeps the chosen volume.
    drag({track.minX() + 5.f, track.midY()}, {track.maxX() - 5.f, track.midY()});
    EXPECT_NEAR(music->value(), 0.25f, 0.02f);
    EXPECT_NEAR(g->musicVolume, 0.25f, 0.02f);
}

TEST_F(MainMenuTest, EffectsSwitchMutesThroughTheEffectsVolume) {
    open(2);
    auto effects = slider(CMainUILayer::kEffectsSliderTag);
    EXPECT_TRUE(effects->isEnabled());
    EXPECT_FLOAT_EQ(engine::Audio::shared().effectVolume(), 0.5f);
    tapToggle(CMainUILayer::TOGGLE_EFFECTS);
    EXPECT_TRUE(g->fxMuted);
    // The other way round from the music toggle: here state 0 is the one that silences.
    EXPECT_EQ(toggle(CMainUILayer::TOGGLE_EFFECTS)->selectedIndex(), 0);  // the mark shows muted
    EXPECT_FLOAT_EQ(engine::Audio::shared().effectVolume(), 0.f);
    EXPECT_FALSE(effects->isEnabled());
    // A value pushed in while muted is put back.
    effects->setValue(0.9f);
    // The handler is called directly, as a disabled slider does not follow a drag. It has to
    // restore the slider from fxVolume and not take the 0.9 over.
    menu->toSliderControl(effects.get());
    EXPECT_FLOAT_EQ(effects->value(), 0.5f);
    EXPECT_FLOAT_EQ(g->fxVolume, 0.5f);
    tapToggle(CMainUILayer::TOGGLE_EFFECTS);
    EXPECT_FALSE(g->fxMuted);
    EXPECT_TRUE(effects->isEnabled());
    // Muting left fxVolume at 0.5, so that unmuting can bring the same volume back.
    EXPECT_FLOAT_EQ(engine::Audio::shared().effectVolume(), 0.5f);
}

TEST_F(MainMenuTest, ControlAndPowerUpModesAreEachOneChoice) {
    open(2);
    using T = CMainUILayer;
    // Tapping the chosen mode keeps it chosen; the other mode takes over and clears it.
    struct Case { int tap; bool touch, tilt, run, dbl; };
    // The rows run in sequence, each starting from the state the last one left. That is how the
    // third row taps a tilt toggle that is already on, and the seventh a double toggle. Taps in
    // one pair must leave the other pair as it was.
    const Case cases[] = {{T::TOGGLE_TOUCH, true, false, true, false}, {T::TOGGLE_TILT, false, true, true, false},
                          {T::TOGGLE_TILT, false, true, true, false}, {T::TOGGLE_TOUCH, true, false, true, false},
                          {T::TOGGLE_RUN, true, false, true, false}, {T::TOGGLE_DOUBLE, true, false, false, true},
                          {T::TOGGLE_DOUBLE, true, false, false, true}, {T::TOGGLE_RUN, true, false, true, false}};
    for (const Case& c : cases) {
        tapToggle(c.tap);
        EXPECT_EQ(g->touchControl, c.touch) << c.tap;
        EXPECT_EQ(g->gravityControl, c.tilt) << c.tap;
        EXPECT_EQ(g->runOption, c.run) << c.tap;
        EXPECT_EQ(g->doubleOption, c.dbl) << c.tap;
        // The mark (state 0) is on the chosen toggle of each pair.
        EXPECT_EQ(toggle(T::TOGGLE_TOUCH)->selectedIndex(), c.touch ? 0 : 1);
        // Exactly one toggle of a pair may carry the mark, so both are checked after each tap.
        EXPECT_EQ(toggle(T::TOGGLE_TILT)->selectedIndex(), c.tilt ? 0 : 1);
        EXPECT_EQ(toggle(T::TOGGLE_RUN)->selectedIndex(), c.run ? 0 : 1);
        EXPECT_EQ(toggle(T::TOGGLE_DOUBLE)->selectedIndex(), c.dbl ? 0 : 1);
    }
}

TEST_F(MainMenuTest, WithoutATiltSensorTheTiltChoiceIsDisabledAndTouchIsShown) {
    // Set before reopen(), so that the menu is built for a machine without the sensor.
    setHostCapabilities({.hasTiltSensor = false, .isDesktop = true});
    g->gravityControl = true;  // stored on a phone, say
    g->touchControl = false;
    reopen();
    open(2);
    EXPECT_FALSE(toggle(CMainUILayer::TOGGLE_TILT)->isEnabled());
    // State 1 carries no mark: the panel shows touch as chosen although the stored state says
    // tilt.
    EXPECT_EQ(toggle(CMainUILayer::TOGGLE_TILT)->selectedIndex(), 1);
    EXPECT_EQ(toggle(CMainUILayer::TOGGLE_TOUCH)->selectedIndex(), 0);
    tapToggle(CMainUILayer::TOGGLE_TILT);
    EXPECT_EQ(toggle(CMainUILayer::TOGGLE_TILT)->selectedIndex(), 1) << "a tap on it does nothing";
    int shades = 0;  // the tilt row is drawn shaded
    for (const engine::NodePtr& child : toggle(CMainUILayer::TOGGLE_TILT)->parent()->children())
        shades += std::dynamic_pointer_cast<engine::ColorRect>(child) != nullptr;
    // The shade is a ColorRect beside the toggle in the same menu, and there must be exactly one.
    EXPECT_EQ(shades, 1);
}

TEST_F(MainMenuTest, ADesktopsHelpIsItsOwnPictureOfTheMouseKeysAndPad) {
    setHostCapabilities({.hasTiltSensor = false, .isDesktop = true});
    reopen();
    open(3);
    // findFrame() is called here without asking for visible nodes only, so the phone's picture
    // must not even be there hidden.
    EXPECT_FALSE(findFrame("EN_Help.png")) << "the phone's help speaks of fingers and tilting";
    bool shown = false;
    for (const engine::NodePtr& child : menu->children()) {
        auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child);
        // The desktop picture is recognised by its size, and only if visible, so a hidden sprite
        // of that size does not count.
        shown |= sprite && sprite->isVisible() && sprite->contentSize() == engine::Size{460.f, 640.f};
    }
    EXPECT_TRUE(shown);
}

TEST_F(MainMenuTest, OptionsAreStoredOnlyOnLeavingTheirPanel) {
    // A reference to the shared store, so the checks after reopenStore() go through it too.
    engine::Store& store = engine::Store::shared();
    open(2);
    tapToggle(CMainUILayer::TOGGLE_TILT);
    tapToggle(CMainUILayer::TOGGLE_DOUBLE);
    tapToggle(CMainUILayer::TOGGLE_EFFECTS);
    auto difficulty = slider(CMainUILayer::kDifficultySliderTag);
    const engine::Rect track = difficulty->worldBoundingBox();
    // Taken before the drag, while the difficulty is still at its easiest, to compare with the
    // value after it.
    const int easyHp = g->getDataByKind(PLAYER_PLANE_01).hp;
    drag({track.minX() + 2.f, track.midY()}, {track.maxX() - 2.f, track.midY()});
    // The drag stops 2 units short of the end of the track, so the value is only required to come
    // close to 1.
    EXPECT_GT(g->difficulty, 0.95f);
    // The plane the next battle builds has up to half its hit points less.
    EXPECT_NEAR(g->getDataByKind(PLAYER_PLANE_01).hp, easyHp / 2, easyHp * 0.03);
    // The game state has already changed, as the hit points show, but the store must still hold
    // the old values.
    EXPECT_FALSE(store.getBool("Gravity"));
    EXPECT_FALSE(store.getBool("FX"));
    EXPECT_FLOAT_EQ(store.getFloat("Difficulty"), 0.f);

    backKey();  // leaving by the back key stores like the back button
    // Reopened before the checks, so that they look at what leaving the panel wrote.
    reopenStore();
    EXPECT_TRUE(store.getBool("Gravity"));
    EXPECT_FALSE(store.getBool("Touch"));
    EXPECT_TRUE(store.getBool("Double"));
    EXPECT_FALSE(store.getBool("Run"));
    EXPECT_TRUE(store.getBool("FX"));
    EXPECT_GT(store.getFloat("Difficulty"), 0.95f);

    // A restart reads them back, and the panel shows them.
    g = CGlobalData::resetSingleton();
    // Comes from the store: the state that held the tapped choice has just been replaced, and `g`
    // now points to the new one.
    EXPECT_TRUE(g->gravityControl);
    // The menu on screen was built from the old state, so it has to be built again before its
    // toggles mean anything.
    reopen();
    open(2);
    EXPECT_EQ(toggle(CMainUILayer::TOGGLE_TILT)->selectedIndex(), 0);
    EXPECT_EQ(toggle(CMainUILayer::TOGGLE_DOUBLE)->selectedIndex(), 0);
    EXPECT_GT(slider(CMainUILayer::kDifficultySliderTag)->value(), 0.95f);
}

TEST_F(MainMenuTest, LeavingTheOtherPanelsStoresNothing) {
    g->gravityControl = true;  // changed in memory, as a battle never would
    g->touchControl = false;
    for (int c : {1, 3}) {
        open(c);
        tap("EN_TouchBack.png");
    }
    reopenStore();
    // The store still has touch on and tilt off. Had either panel written the state in memory,
    // both values would be the other way round.
    EXPECT_TRUE(engine::Store::shared().getBool("Touch"));
    EXPECT_FALSE(engine::Store::shared().getBool("Gravity"));
}

TEST_F(MainMenuTest, CreatingTheMenuSeedsTheRandomNumbersFromTheClock) {
    // The first number drawn since SetUp built the menu. lrand48() repeats its sequence for the
    // same seed, so a match with the first number after srand48(123456789) shows that the menu
    // left the generator in that state. Any draw in between would shift the sequence.
    const long first = lrand48();
    srand48(123456789);
    EXPECT_EQ(first, lrand48());
}

TEST_F(MainMenuTest, DumpTellsTheCarouselAndTheOpenPanel) {
    std::string s;
    skybolt::JsonWriter out(s);
    // dumpState() writes only its members, so the caller has to open and close the object around
    // them.
    out.beginObject();
    open(2);
    menu->dumpState(out);
    out.endObject();
    EXPECT_EQ(s, R"({"carousel":2,"panel":"options"})");
}

TEST_F(MainMenuTest, KeysTurnTheCarouselAndEnterChoosesOrLeaves) {
    menu->menuLeft();
    // Left from entry 0 wraps round to 4. The three steps to the right then go 0, 1, 2.
    EXPECT_EQ(menu->carouselIndex(), 4);
    menu->menuRight();
    menu->menuRight();
    menu->menuRight();
    EXPECT_EQ(menu->carouselIndex(), 2);
    menu->menuChoose();
    EXPECT_EQ(menu->openPanel(), CMainUILayer::PANEL_OPTIONS);
    // A panel is open: the carousel stays, the focus goes from the back button
    // to the nearest toggle on its right, and down again to the back button.
    ASSERT_TRUE(menu->naturalFocus());
    // With a panel just opened and no key pressed yet, the focus is at its natural place.
    EXPECT_EQ(menu->refreshFocus(), menu->naturalFocus());
    menu->menuRight();
    EXPECT_EQ(menu->carouselIndex(), 2);
    EXPECT_EQ(engine::MenuFocus::shared().focused(), toggle(CMainUILayer::TOGGLE_DOUBLE));
    menu->menuDown();
    // The focus is on the back button again, so choosing closes the panel and the arrow keys turn
    // the carousel once more: 2, 3, 4.
    menu->menuChoose();
    EXPECT_EQ(menu->openPanel(), CMainUILayer::PANEL_NONE);
    menu->menuRight();
    menu->menuRight();
    menu->menuChoose();
    EXPECT_EQ(menu->openPanel(), CMainUILayer::PANEL_EXIT_DIALOG);
    // Nothing moves the focus between opening the dialog and choosing, and the program ends, so
    // the dialog starts with its focus on Yes.
    menu->menuChoose();
    EXPECT_FALSE(engine::Director::shared().isRunning());
}

TEST_F(MainMenuTest, StandingStillAtTwiceTheSizeItSettlesOnOnePicture) {
    // Frame after frame as a window draws it, the faded side items smooth once
    // prepared and then the same in every frame.
    engine::SoftwareCanvas canvas(960, 1600);
    canvas.setPreparing(true);
    auto picture = [&] {
        frame();
        // Cleared before each drawing, so that no pixel of the last frame can hide a difference or
        // cause one.
        canvas.clear();
        engine::Director::shared().drawScene(canvas);
        std::vector<engine::Color4B> p;
        for (int y = 1400; y < 1520; ++y)  // the carousel's row
            for (int x = 0; x < 960; ++x) p.push_back(canvas.pixel(x, y));
        return p;
    };
    // Four frames to get the prepared pictures in place; the fifth is the one the later frames are
    // compared with.
    for (int f = 0; f < 4; ++f) picture();
    const std::vector<engine::Color4B> settled = picture();
    for (int f = 0; f < 8; ++f) {
        const std::vector<engine::Color4B> now = picture();
        long differing = 0;
        // Compares the three colours of all 120 x 960 pixels and leaves alpha out. Counting them,
        // instead of stopping at the first, tells in a failure how much of the row changed.
        for (size_t i = 0; i < now.size(); ++i)
            differing += now[i].r != settled[i].r || now[i].g != settled[i].g || now[i].b != settled[i].b;
        EXPECT_EQ(differing, 0) << "frame " << f;
    }
}
