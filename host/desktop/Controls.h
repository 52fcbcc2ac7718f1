#pragma once
// The keys and gamepad buttons the game listens to, by their own names, and
// what each one does. Real devices (KeyMap, PadInput) and script lines
// ("press space", "release pad-left") name the same controls, so a recording
// of key presses replays through the same table.

#include <cstdint>
#include <optional>
#include <string_view>

namespace skybolt {

enum class Control : uint8_t {
    Left, Right, Up, Down,  // arrow keys
    W, A, S, D,
    Space, Shift, Escape, Backspace, P, Enter,
    PadSouth, PadWest, PadEast, PadStart,
    PadLeft, PadRight, PadUp, PadDown,  // the d-pad
};
inline constexpr int kControlCount = int(Control::PadDown) + 1;

// What pressing a control does. A direction flies the plane while held and
// turns a carousel once per press.
struct ControlRole {
    int8_t dx = 0, dy = 0;      // held direction (x right, y up)
    bool superBomb = false;
    bool holdItem = false;
    bool back = false;          // the back key
    bool choose = false;        // a menu's main action
};

ControlRole controlRole(Control control);
std::string_view controlName(Control control);
std::optional<Control> controlFromName(std::string_view name);
bool isPadControl(Control control);

}  // namespace skybolt
