// Keys, pad buttons and the stick become the game's inputs through one table,
// and the script form of each control parses back to itself.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/app/NativeEntry.h"
#include "host/desktop/ControlState.h"
#include "host/desktop/KeyMap.h"
#include "host/desktop/PadInput.h"
#include "host/desktop/ScriptCommand.h"

namespace {

using skybolt::Control;
using skybolt::ControlState;

// Writes every input as a word: "bomb", "hold", "focus", "left", "right", "choose", "back", "steer X Y".
class Recorder : public skybolt::ControlSink {
public:
    // The action number is the index into this table, so the names must stay in the order of the
    // action codes, 0 for bomb to 7 for down.
    void hostAction(int action) override {
        static const char* names[] = {"bomb", "hold", "focus", "left", "right", "choose", "up", "down"};
        got.push_back(names[action]);
    }
    void backKey() override { got.push_back("back"); }
    void steer(engine::Vec2 d) override {
        char buf[64];
        // Three decimals hide float rounding, so a diagonal can be compared as 0.707.
        std::snprintf(buf, sizeof buf, "steer %.3f %.3f", double(d.x), double(d.y));
        got.push_back(buf);
    }
    // Hands over the recorded words and empties the list, so each check sees only what came after
    // the previous one.
    std::vector<std::string> take() { return std::exchange(got, {}); }
    std::vector<std::string> got;
};

using Words = std::vector<std::string>;

TEST(ControlState, EachPressFiresItsActionOnceWhateverTheDevice) {
    struct Case {
        Control control;
        Words expected;
    };
    // PadSouth stands for two keys at once and sends both actions, bomb first and then choose.
    const Case cases[] = {
        {Control::Space, {"bomb"}},          {Control::PadSouth, {"bomb", "choose"}},
        {Control::Shift, {"hold"}},          {Control::PadWest, {"hold"}},
        {Control::Enter, {"choose"}},        {Control::Escape, {"back"}},
        {Control::Backspace, {"back"}},      {Control::P, {"back"}},
        {Control::PadEast, {"back"}},        {Control::PadStart, {"back"}},
        {Control::Left, {"left"}},           {Control::A, {"left"}},
        {Control::PadLeft, {"left"}},        {Control::Right, {"right"}},
        {Control::D, {"right"}},             {Control::PadRight, {"right"}},
        {Control::Up, {"up"}},               {Control::PadDown, {"down"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(skybolt::controlName(c.control)));
        Recorder r;
        ControlState s(r);
        s.press(c.control);
        s.press(c.control);  // held: a second press is the same press
        EXPECT_EQ(r.take(), c.expected);
        // Letting go arms the control again, so the next press counts as a new one.
        s.release(c.control);
        s.press(c.control);
        EXPECT_EQ(r.take(), c.expected);
    }
}

TEST(ControlState, HeldDirectionsSteerBeforeEveryStepAndEndWithOneZero) {
    Recorder r;
    ControlState s(r);
    s.beforeStep();
    EXPECT_TRUE(r.take().empty());  // nothing held, nothing sent
    s.press(Control::Right);
    // The press itself reports "right"; it is dropped here so that the next check sees only
    // steering.
    r.take();
    s.beforeStep();
    s.beforeStep();
    // Two steps give two words: the direction is sent again before each step, not only when it
    // changes.
    EXPECT_EQ(r.take(), (Words{"steer 1.000 0.000", "steer 1.000 0.000"}));
    s.press(Control::W);  // diagonals are unit vectors: the plane's speed either way
    r.take();
    s.beforeStep();
    // Right and up add to (1, 1), whose length is about 1.414; divided by it, each part becomes
    // 0.707.
    EXPECT_EQ(r.take(), (Words{"steer 0.707 0.707"}));
    s.press(Control::D);  // right twice is still right
    r.take();
    s.press(Control::PadDown);  // up and down cancel
    r.take();
    s.beforeStep();
    // Right and D count once, giving x = 1, while W and PadDown add to y = 0.
    EXPECT_EQ(r.take(), (Words{"steer 1.000 0.000"}));
    for (Control c : {Control::Right, Control::W, Control::D, Control::PadDown}) s.release(c);
    s.beforeStep();
    s.beforeStep();
    // Two steps but one word: the zero is sent once to end the movement, then nothing until a
    // direction is held again.
    EXPECT_EQ(r.take(), (Words{"steer 0.000 0.000"}));
}

TEST(ControlState, TheStickSteersAlongItsAngleBeyondTheDeadZone) {
    Recorder r;
    ControlState s(r);
    // The push is about 0.22 long, which lies inside the dead zone.
    s.stick(0.1f, 0.2f);  // resting stick: the keys decide
    s.press(Control::Up);
    EXPECT_EQ(r.take(), (Words{"up"}));
    s.beforeStep();
    EXPECT_EQ(r.take(), (Words{"steer 0.000 1.000"}));
    s.stick(0.3f, -0.4f);  // pushed: its own direction, overriding the keys
    s.beforeStep();
    // The push (0.3, -0.4) is 0.5 long, and dividing by that gives (0.6, -0.8), so it steers at
    // full strength. No "down" is recorded either: a push can be enough to steer and still too
    // weak to move a focus.
    EXPECT_EQ(r.take(), (Words{"steer 0.600 -0.800"}));
    s.release(Control::Up);
    s.stick(0.f, 0.f);
    s.beforeStep();
    EXPECT_EQ(r.take(), (Words{"steer 0.000 0.000"}));
}

TEST(ControlState, TheStickTurnsACarouselOncePerPush) {
    Recorder r;
    ControlState s(r);
    s.stick(-0.5f, 0.f);
    s.stick(-0.9f, 0.f);
    s.stick(-1.f, 0.f);
    s.stick(-0.4f, 0.f);  // not back at rest yet
    s.stick(-0.9f, 0.f);
    // Only one word for five readings. Easing back to -0.4 does not count as rest, so the second
    // move to -0.9 belongs to the same push.
    EXPECT_EQ(r.take(), (Words{"left"}));
    // A centred stick ends the push, which lets the next one count.
    s.stick(0.f, 0.f);
    s.stick(0.8f, 0.f);
    EXPECT_EQ(r.take(), (Words{"right"}));
    s.stick(0.8f, -0.7f);  // each axis moves a focus once per push
    s.stick(0.8f, -0.9f);
    s.stick(0.f, 0.f);
    s.stick(0.f, 0.9f);
    // No second "right" appears, because x never left 0.8 while y was pushed down. After the stick
    // is centred, y can report again.
    EXPECT_EQ(r.take(), (Words{"down", "up"}));
}

TEST(ControlState, APadThatGoesAwayLetsGoOfItsButtonsOnly) {
    Recorder r;
    ControlState s(r);
    s.press(Control::PadLeft);
    s.press(Control::Up);
    s.stick(1.f, 0.f);
    s.releasePad();
    EXPECT_FALSE(s.isHeld(Control::PadLeft));
    EXPECT_TRUE(s.isHeld(Control::Up));
    // Only the Up key is left. A stick still at (1, 0) would override it, and a PadLeft still held
    // would turn the direction into a diagonal.
    EXPECT_EQ(s.direction(), engine::Vec2(0.f, 1.f));
}

TEST(KeyMap, KeysNameTheirControlsAndTheWindowKeysAreNotGameInput) {
    struct Case {
        SDL_Keycode key;
        Uint16 mods;
        // Empty when the key is not game input. That holds for the fullscreen keys and for a key
        // without a meaning, such as q.
        std::optional<Control> control;
        bool fullscreen;
    };
    const Case cases[] = {
        {SDLK_LEFT, 0, Control::Left, false},         {SDLK_a, 0, Control::A, false},
        {SDLK_s, KMOD_LSHIFT, Control::S, false},     {SDLK_SPACE, 0, Control::Space, false},
        {SDLK_LSHIFT, 0, Control::Shift, false},      {SDLK_RSHIFT, 0, Control::Shift, false},
        {SDLK_ESCAPE, 0, Control::Escape, false},     {SDLK_BACKSPACE, 0, Control::Backspace, false},
        {SDLK_p, 0, Control::P, false},               {SDLK_RETURN, 0, Control::Enter, false},
        {SDLK_KP_ENTER, 0, Control::Enter, false},    {SDLK_RETURN, KMOD_LALT, std::nullopt, true},
        {SDLK_F11, 0, std::nullopt, true},            {SDLK_q, 0, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // Modifiers matter for Return, which with Alt toggles fullscreen instead of choosing, but
        // S with Shift remains S.
        const skybolt::KeyMeaning m = skybolt::keyMeaning(c.key, c.mods);
        EXPECT_EQ(m.control, c.control);
        EXPECT_EQ(m.toggleFullscreen, c.fullscreen);
    }
}

TEST(PadInput, ButtonsByPositionAndAxesAsFractions) {
    EXPECT_EQ(skybolt::padControl(SDL_CONTROLLER_BUTTON_A), Control::PadSouth);
    EXPECT_EQ(skybolt::padControl(SDL_CONTROLLER_BUTTON_X), Control::PadWest);
    EXPECT_EQ(skybolt::padControl(SDL_CONTROLLER_BUTTON_B), Control::PadEast);
    EXPECT_EQ(skybolt::padControl(SDL_CONTROLLER_BUTTON_START), Control::PadStart);
    EXPECT_EQ(skybolt::padControl(SDL_CONTROLLER_BUTTON_DPAD_UP), Control::PadUp);
    // A button without a use gives no control instead of a default one.
    EXPECT_EQ(skybolt::padControl(SDL_CONTROLLER_BUTTON_Y), std::nullopt);
    EXPECT_EQ(skybolt::padAxis(32767), 1.f);
    // The axis range is lopsided, from -32768 to 32767, yet both ends must give exactly 1 in size.
    // Dividing both by 32767 would go slightly past -1, and dividing both by 32768 would never
    // reach 1.
    EXPECT_EQ(skybolt::padAxis(-32768), -1.f);
    EXPECT_EQ(skybolt::padAxis(0), 0.f);
}

TEST(ScriptCommand, ControlsAndTheStickRoundTripThroughTheirLines) {
    for (const char* line : {"press space", "release pad-left", "press enter", "stick -0.5 1", "focuslost"}) {
        skybolt::ScriptCommand c;
        std::string error;
        ASSERT_TRUE(skybolt::parseScriptLine(line, c, error)) << line << ": " << error;
        EXPECT_EQ(skybolt::formatScriptCommand(c), line);
    }
    // Every control's name is accepted.
    for (int i = 0; i < skybolt::kControlCount; ++i) {
        // The loop casts 0 to kControlCount - 1 to Control, so the values must run without gaps. A
        // new control whose name the script parser does not accept fails here.
        skybolt::ScriptCommand c;
        std::string error;
        EXPECT_TRUE(skybolt::parseScriptLine("press " + std::string(skybolt::controlName(Control(i))), c, error));
    }
    skybolt::ScriptCommand c;
    std::string error;
    EXPECT_FALSE(skybolt::parseScriptLine("press jump", c, error));
    // The exact wording is checked, as the message has to name the word that was not understood.
    EXPECT_EQ(error, "unknown control 'jump'");
    // Missing arguments are refused too: press needs a control and stick needs both axes.
    EXPECT_FALSE(skybolt::parseScriptLine("press", c, error));
    EXPECT_FALSE(skybolt::parseScriptLine("stick 1", c, error));
}

}  // namespace
