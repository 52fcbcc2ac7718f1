#include "game/rules/CHostControls.h"

#include <memory>

#include "engine/core/Node.h"
#include "engine/ui/MenuFocus.h"

namespace {

// The screen is held weakly and asked whether it still runs, so a screen
// that has left (or died) never receives a call.
struct Seat {
    std::weak_ptr<engine::Node> screen;
    CHostControls* controls = nullptr;
};

Seat& seat() {
    static Seat s;
    return s;
}

}  // namespace

CHostControls* CHostControls::current() {
    const Seat& s = seat();
    const std::shared_ptr<engine::Node> screen = s.screen.lock();
    return screen && screen->isRunning() ? s.controls : nullptr;
}

void CHostControls::takeHostControls(engine::Node& screen) { seat() = Seat{screen.weak_from_this(), this}; }

engine::MenuItemPtr CHostControls::refreshFocus() const {
    if (!takesMenuFocus()) return nullptr;
    return engine::MenuFocus::shared().refresh(naturalFocus());
}

void CHostControls::moveFocus(engine::Vec2 direction) {
    if (refreshFocus()) engine::MenuFocus::shared().move(direction);
}

void CHostControls::menuChoose() {
    if (refreshFocus()) engine::MenuFocus::shared().choose();
}
