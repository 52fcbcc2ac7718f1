/*
 * Lays out a group of items and turns touches into item selection and activation. A touch that
 * begins on an item is claimed and remembered by its id; later move, end and cancel events with
 * another id are ignored. The tracking state is cleared in one place, release, which runs on end,
 * cancel, disabling and exit, so an item is not left showing as selected.
 */
#include "engine/ui/Menu.h"

#include "engine/core/Screen.h"
#include "engine/input/InputDispatcher.h"

namespace engine {

Menu::Menu() {
    setPosition(kScreenSize.width * 0.5f, kScreenSize.height * 0.5f);
}

MenuPtr Menu::create() { return std::make_shared<Menu>(); }

MenuPtr Menu::create(std::initializer_list<MenuItemPtr> items) {
    return create(std::vector<MenuItemPtr>(items));
}

MenuPtr Menu::create(const std::vector<MenuItemPtr>& items) {
    MenuPtr menu = create();
    for (const MenuItemPtr& item : items)
        if (item) menu->addChild(item);
    return menu;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Drops the touch in progress, so its later move and end events no longer match and cannot
    // activate the item.
    if (!enabled) release();
}

std::vector<MenuItemPtr> Menu::items() const {
    std::vector<MenuItemPtr> out;
    for (const NodePtr& child : children())
        if (auto item = std::dynamic_pointer_cast<MenuItem>(child)) out.push_back(std::move(item));
    return out;
}

void Menu::alignItemsVertically(float padding) {
    const std::vector<MenuItemPtr> list = items();
    float total = 0.f;
    for (const auto& item : list) total += item->contentSize().height * item->scaleY();
    // There is one gap fewer than there are items. The empty check matters because size() - 1 is
    // unsigned and would wrap to a huge number.
    if (!list.empty()) total += padding * static_cast<float>(list.size() - 1);
    // Two items 40 high with padding 10 give a total of 90: top starts at 45, the first centre
    // lands at 25, top drops to -5 and the second centre lands at -25.
    float top = total * 0.5f;
    for (const auto& item : list) {
        const float h = item->contentSize().height * item->scaleY();
        item->setPosition(0.f, top - h * 0.5f);
        top -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    const std::vector<MenuItemPtr> list = items();
    float total = 0.f;
    for (const auto& item : list) total += item->contentSize().width * item->scaleX();
    if (!list.empty()) total += padding * static_cast<float>(list.size() - 1);
    float left = -total * 0.5f;
    for (const auto& item : list) {
        const float w = item->contentSize().width * item->scaleX();
        item->setPosition(left + w * 0.5f, 0.f);
        left += w + padding;
    }
}

bool Menu::hits(const MenuItemPtr& item, Vec2 world) const {
    if (!item->isVisible() || !item->isEnabled()) return false;
    const Size s = item->contentSize();
    if (s.width <= 0.f || s.height <= 0.f) return false;  // an empty picture is not there
    return item->worldBoundingBox().containsPoint(world);
}

MenuItemPtr Menu::itemForTouch(Vec2 world) const {
    const std::vector<MenuItemPtr> list = items();
    // A disabled or hidden item on top does not block the search, so an enabled one beneath it can
    // still be found.
    for (auto it = list.rbegin(); it != list.rend(); ++it)  // drawn last = on top
        if (hits(*it, world)) return *it;
    return nullptr;
}

bool Menu::widgetTouchBegan(const Touch& touch) {
    // While one touch is tracked a second finger is refused, which keeps a single tracked item and
    // id valid.
    if (!enabled_ || tracking_ || !isVisibleInTree()) return false;
    MenuItemPtr item = itemForTouch(touch.location);
    if (!item) return false;
    tracking_ = true;
    trackedId_ = touch.id;
    tracked_ = item;
    item->selected();
    return true;
}

void Menu::widgetTouchMoved(const Touch& touch) {
    if (!tracking_ || touch.id != trackedId_) return;
    MenuItemPtr item = tracked_.lock();
    // The item is held weakly and may be gone in mid-touch. The touch stays claimed until it ends
    // or is cancelled.
    if (!item) return;
    const bool on = hits(item, touch.location);
    if (on && !item->isSelected()) item->selected();
    else if (!on && item->isSelected()) item->unselected();
}

void Menu::widgetTouchEnded(const Touch& touch) {
    if (!tracking_ || touch.id != trackedId_) return;
    MenuItemPtr item = tracked_.lock();  // held through the call-back
    // Tracking is cleared and the item unselected before activate, so a call-back that disables
    // the menu or starts other work finds no touch in progress. Activation is the last step and
    // reads no menu state after the call-back.
    release();
    if (item && enabled_ && isVisibleInTree() && hits(item, touch.location)) item->activate();
}

void Menu::widgetTouchCancelled(const Touch& touch) {
    if (!tracking_ || touch.id != trackedId_) return;
    release();
}

void Menu::release() {
    if (MenuItemPtr item = tracked_.lock()) item->unselected();
    tracked_.reset();
    tracking_ = false;
    trackedId_ = -1;
}

void Menu::onExit() { release(); }

void Menu::joinInput() { InputDispatcher::shared().addReceiver(*this, nullptr, this); }

void Menu::leaveInput() { InputDispatcher::shared().removeReceiver(*this); }

}  // namespace engine
