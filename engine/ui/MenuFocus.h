#pragma once
// The keyboard's and gamepad's focus on a menu item. The focus moves between
// the items a finger could press now (enabled, visible items with a
// call-back, in enabled menus that a modal layer does not hide) to the
// nearest one in the pressed direction, and choosing runs the focused item as
// a tap would. An item that can no longer be pressed (a panel closed, the
// scene replaced) loses the focus; `refresh` then gives it to the screen's
// natural choice, or to the item nearest the top left. The focus is drawn as a
// frame over the item, above the scene.

#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class Canvas;

class MenuFocus {
public:
    static MenuFocus& shared();

    // Keeps the focus if its item can still be pressed, else moves it to
    // `preferred` (when pressable) or the first item. Returns the focused item.
    MenuItemPtr refresh(const MenuItemPtr& preferred = nullptr);
    // To the nearest pressable item whose centre lies in `direction` (a unit
    // vector, y up); stays where it is when there is none.
    void move(Vec2 direction);
    // Runs the focused item as a tap on it would; false when nothing has the focus.
    bool choose();
    MenuItemPtr focused() const { return focused_.lock(); }
    void draw(Canvas& canvas) const;
    void reset() { focused_.reset(); }

    // The items the focus may be on now.
    static std::vector<MenuItemPtr> pressableItems();

private:
    std::weak_ptr<MenuItem> focused_;
};

}  // namespace engine
