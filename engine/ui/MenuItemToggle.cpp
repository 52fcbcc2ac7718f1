/*
 * Cycles through sub-items by copying the chosen one's pictures into the toggle itself; the
 * sub-items serve as picture holders and are not added as children here.
 */
#include "engine/ui/MenuItemToggle.h"

namespace engine {

MenuItemTogglePtr MenuItemToggle::create(std::vector<MenuItemPtr> subItems, Callback callback) {
    auto toggle = std::make_shared<MenuItemToggle>();
    // Nulls are removed first, so an index in range always leads to an item.
    std::erase(subItems, nullptr);
    toggle->items_ = std::move(subItems);
    toggle->setCallback(std::move(callback));
    toggle->showSelected();
    return toggle;
}

void MenuItemToggle::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    index_ = index;
    showSelected();
}

MenuItemPtr MenuItemToggle::selectedItem() const {
    return items_.empty() ? nullptr : items_[static_cast<std::size_t>(index_)];
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // The index moves before the call-back runs, so the call-back reads the new choice. With three
    // items, index 2 wraps to (2 + 1) % 3 = 0.
    if (!items_.empty()) setSelectedIndex((index_ + 1) % static_cast<int>(items_.size()));
    runCallback();
}

void MenuItemToggle::showSelected() {
    if (MenuItemPtr item = selectedItem())
        setPictures(item->normalPicture(), item->selectedPicture(), item->disabledPicture());
}

}  // namespace engine
