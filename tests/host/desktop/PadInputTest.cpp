// Gamepads come and go: SDL's virtual joysticks stand in for real pads, with
// the game-controller mapping SDL gives them.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/desktop/PadInput.h"

namespace {

using skybolt::Control;

int attachPad(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    return SDL_JoystickAttachVirtualEx(&desc);
}

class PadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pad_.start()) << SDL_GetError();
        handlers_.press = [this](Control c) { got_.push_back("press " + std::string(skybolt::controlName(c))); };
        handlers_.release = [this](Control c) { got_.push_back("release " + std::string(skybolt::controlName(c))); };
        handlers_.stick = [this](float x, float y) {
            got_.push_back("stick " + std::to_string(int(x * 100)) + " " + std::to_string(int(y * 100)));
        };
        handlers_.lost = [this] { got_.push_back("lost"); };
    }
    void TearDown() override {
        for (SDL_Joystick* j : opened_) SDL_JoystickClose(j);
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        pump();
    }

    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) pad_.handle(e, handlers_);
    }
    std::vector<std::string> take() {
        pump();
        return std::exchange(got_, {});
    }
    // The test's own handle on a virtual pad, to move its buttons and axes.
    SDL_Joystick* handle(int deviceIndex) {
        SDL_Joystick* j = SDL_JoystickOpen(deviceIndex);
        if (j) opened_.push_back(j);
        return j;
    }
    SDL_Joystick* byName(const char* name) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (std::string(SDL_JoystickNameForIndex(i)) == name) return handle(i);
        }
        return nullptr;
    }

    skybolt::PadInput pad_;
    skybolt::PadInput::Handlers handlers_;
    std::vector<std::string> got_;
    std::vector<SDL_Joystick*> opened_;
};

using Words = std::vector<std::string>;

TEST_F(PadInputTest, TheFirstPadIsUsedUntilItGoesAndThenTheNext) {
    EXPECT_FALSE(pad_.hasPad());
    ASSERT_GE(attachPad("first"), 0) << SDL_GetError();
    take();
    ASSERT_TRUE(pad_.hasPad());
    ASSERT_GE(attachPad("second"), 0);
    take();
    SDL_Joystick* first = byName("first");
    SDL_Joystick* second = byName("second");
    ASSERT_TRUE(first && second);

    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_X, 1);  // not the pad in use
    EXPECT_EQ(take(), (Words{"press pad-south"}));
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed forward: y up
    Words got = take();
    std::sort(got.begin(), got.end());  // SDL's order of axis and button events is its own
    EXPECT_EQ(got, (Words{"release pad-south", "stick 0 100"}));

    // Unplugged: the host lets go of its controls, the second pad takes over.
    // (SDL centres the stick of a pad as it goes.)
    SDL_JoystickDetachVirtual(0);
    got = take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), "lost");
    EXPECT_TRUE(pad_.hasPad());
    // A release of a button held before the pad was in use reaches the host,
    // which ignores releases of controls it does not hold.
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_X, 0);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(take(), (Words{"release pad-west", "press pad-start"}));
}

}  // namespace
