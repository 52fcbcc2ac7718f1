#include "game/rules/CHostControls.h"

#include "engine/ui/MenuFocus.h"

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
