#pragma once
// A menu item that steps through two or more sub-items. It shows the pictures
// of the selected sub-item; a tap moves to the next one (wrapping) and then
// runs the toggle's call-back. The sub-items' own call-backs are not used.

#include <memory>
#include <vector>

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemToggle;
using MenuItemTogglePtr = std::shared_ptr<MenuItemToggle>;

class MenuItemToggle : public MenuItem {
public:
    static MenuItemTogglePtr create(std::vector<MenuItemPtr> subItems, Callback callback = {});


    int selectedIndex() const { return index_; }
    // Out-of-range indices are ignored.
    void setSelectedIndex(int index);
    const std::vector<MenuItemPtr>& subItems() const { return items_; }
    MenuItemPtr selectedItem() const;

    void activate() override;

private:
    void showSelected();

    std::vector<MenuItemPtr> items_;
    int index_ = 0;
};

}  // namespace engine
