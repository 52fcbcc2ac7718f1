/*
 * One constant table ties each control to its script name and its role. Lookups by control index
 * it directly, while lookups by name search it, so both directions agree.
 */
#include "host/desktop/Controls.h"

namespace skybolt {
namespace {

struct Entry {
    Control control;
    const char* name;
    ControlRole role;
};

constexpr ControlRole direction(int dx, int dy) { return ControlRole{int8_t(dx), int8_t(dy)}; }
// The values are positional and follow ControlRole's fields: dx, dy, superBomb, holdItem, back,
// choose. Reordering those fields would still compile but change what the controls do.
constexpr ControlRole bomb() { return ControlRole{0, 0, true}; }
constexpr ControlRole hold() { return ControlRole{0, 0, false, true}; }
constexpr ControlRole back() { return ControlRole{0, 0, false, false, true}; }
constexpr ControlRole choose() { return ControlRole{0, 0, false, false, false, true}; }

// In the order of the enumeration.
constexpr Entry kControls[kControlCount] = {
    {Control::Left, "left", direction(-1, 0)},
    {Control::Right, "right", direction(1, 0)},
    {Control::Up, "up", direction(0, 1)},
    {Control::Down, "down", direction(0, -1)},
    {Control::W, "w", direction(0, 1)},
    {Control::A, "a", direction(-1, 0)},
    {Control::S, "s", direction(0, -1)},
    {Control::D, "d", direction(1, 0)},
    {Control::Space, "space", bomb()},
    {Control::Shift, "shift", hold()},
    {Control::Escape, "escape", back()},
    {Control::Backspace, "backspace", back()},
    {Control::P, "p", back()},
    {Control::Enter, "enter", choose()},
    // The south button is the bomb in a battle and "choose" on a menu.
    {Control::PadSouth, "pad-south", ControlRole{0, 0, true, false, false, true}},
    {Control::PadWest, "pad-west", hold()},
    {Control::PadEast, "pad-east", back()},
    {Control::PadStart, "pad-start", back()},
    {Control::PadLeft, "pad-left", direction(-1, 0)},
    {Control::PadRight, "pad-right", direction(1, 0)},
    {Control::PadUp, "pad-up", direction(0, 1)},
    {Control::PadDown, "pad-down", direction(0, -1)},
};

}  // namespace

// The enumerator is the row number, so rows must keep the enumeration's order. A control added
// without a row would leave a zeroed last entry with a null name.
ControlRole controlRole(Control control) { return kControls[int(control)].role; }

std::string_view controlName(Control control) { return kControls[int(control)].name; }

// Names match exactly, including case: "Space" finds nothing.
std::optional<Control> controlFromName(std::string_view name) {
    for (const Entry& e : kControls) {
        if (name == e.name) return e.control;
    }
    return std::nullopt;
}

// Relies on the pad controls coming last in the enumeration, starting at PadSouth; a new keyboard
// key belongs before it.
bool isPadControl(Control control) { return control >= Control::PadSouth; }

}  // namespace skybolt
