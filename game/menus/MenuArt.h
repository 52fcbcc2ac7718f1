#pragma once
// What every menu screen builds the same way: the language prefix of pictures
// with text, tappable pictures, the dimmed background and the corner buttons.

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Sprite.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/MenuItem.h"
#include "game/state/ScreenFlow.h"

namespace menus {

// Replaces the running scene with another screen (nothing when none is registered).
void openScreen(skybolt::Screen screen);

// A menu item showing one picture in all three states.
engine::MenuItemPtr pictureItem(const std::string& frameName, engine::MenuItem::Callback callback = {});

// The shared menu background at the window centre; dimmed behind a screen's own content.
inline constexpr engine::Color3B kDimmed{51, 51, 51};
engine::SpritePtr menuBackground(bool dimmed);

// A number in the menus' digit font ("font/Number_32.png", cells 15 x 19 from "/").
engine::LabelAtlasPtr numberLabel(const std::string& text);

// Offsets from the window centre (where menus sit) that put an item of this
// size near the lower-left or lower-right corner.
engine::Vec2 lowerLeftOffset(engine::Size item);
engine::Vec2 lowerRightOffset(engine::Size item);

// Shows or hides a node held weakly; an item shown is also tappable, a hidden one not.
template <class T>
void setShown(const std::weak_ptr<T>& node, bool shown) {
    if (auto n = node.lock()) n->setVisible(shown);
}
void setItemShown(const std::weak_ptr<engine::MenuItem>& item, bool shown);

}  // namespace menus
