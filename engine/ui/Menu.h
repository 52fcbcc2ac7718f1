#pragma once
// A group of menu items. The menu sits at the window centre; its items are
// its children, placed by offsets from it. A touch that begins on an enabled,
// visible item is claimed: the item shows its selected picture while the
// finger is on it and runs its call-back when the finger is lifted on it.
// Lifting elsewhere, or a cancelled touch, does nothing. One touch at a time.

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/input/TouchWidget.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class Menu;
using MenuPtr = std::shared_ptr<Menu>;

class Menu : public Node, public TouchWidget {
public:
    static MenuPtr create();
    static MenuPtr create(std::initializer_list<MenuItemPtr> items);
    static MenuPtr create(const std::vector<MenuItemPtr>& items);

    Menu();

    // A disabled menu claims no touches; its items keep their own states.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Stacks the items centred on the menu, top to bottom / left to right,
    // with `padding` points between neighbours (scaled sizes).
    void alignItemsVertically(float padding = 5.f);
    void alignItemsHorizontally(float padding = 5.f);

    // The enabled, visible item under a point in world coordinates (topmost first).
    MenuItemPtr itemForTouch(Vec2 world) const;
    // The item the current touch began on, if any.
    MenuItemPtr trackedItem() const { return tracked_.lock(); }

    bool widgetTouchBegan(const Touch& touch) override;
    void widgetTouchMoved(const Touch& touch) override;
    void widgetTouchEnded(const Touch& touch) override;
    void widgetTouchCancelled(const Touch& touch) override;

    void onExit() override;

protected:
    void joinInput() override;
    void leaveInput() override;

private:
    std::vector<MenuItemPtr> items() const;
    bool hits(const MenuItemPtr& item, Vec2 world) const;
    void release();

    bool enabled_ = true;
    std::weak_ptr<MenuItem> tracked_;
    int trackedId_ = -1;
    bool tracking_ = false;
};

}  // namespace engine
