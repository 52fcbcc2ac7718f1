/*
 * Keeps one weakly held focused item for input without a pointer and moves it by geometry. The
 * candidates are collected afresh from the input dispatcher for refresh and move, so no list can
 * go stale between calls. Call refresh before move, choose or draw: it is what first sets a focus
 * and replaces one that can no longer be pressed, and without a focus the other three do nothing.
 */
#include "engine/ui/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/InputDispatcher.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Menu.h"

namespace engine {
namespace {

constexpr float kFrameWidth = 3.f;
constexpr Color4B kFrameColor{255, 214, 64, 255};
constexpr Color4B kFrameShadow{20, 16, 8, 200};
// Sideways distance counts this much more than distance along the direction,
// so the focus prefers the item straight ahead to a nearer one off to the side.
constexpr float kAcrossWeight = 2.f;

Vec2 centre(const MenuItem& item) {
    const Rect box = item.worldBoundingBox();
    return {box.midX(), box.midY()};
}

bool contains(const std::vector<MenuItemPtr>& items, const MenuItemPtr& item) {
    return item && std::find(items.begin(), items.end(), item) != items.end();
}

// Paints four bars inside r. The side bars are shortened by w at both ends so that the corners are
// not painted twice, which would show as darker spots with a translucent colour such as
// kFrameShadow.
void outline(Canvas& canvas, const Rect& r, float w, Color4B color) {
    canvas.fillRect(Rect(r.minX(), r.maxY() - w, r.size.width, w), color);
    canvas.fillRect(Rect(r.minX(), r.minY(), r.size.width, w), color);
    canvas.fillRect(Rect(r.minX(), r.minY() + w, w, r.size.height - 2 * w), color);
    canvas.fillRect(Rect(r.maxX() - w, r.minY() + w, w, r.size.height - 2 * w), color);
}

}  // namespace

MenuFocus& MenuFocus::shared() {
    static MenuFocus instance;
    return instance;
}

std::vector<MenuItemPtr> MenuFocus::pressableItems() {
    std::vector<MenuItemPtr> out;
    for (const NodePtr& widget : InputDispatcher::shared().offeredWidgets()) {
        auto menu = std::dynamic_pointer_cast<Menu>(widget);
        if (!menu || !menu->isEnabled()) continue;
        for (const NodePtr& child : menu->children()) {
            auto item = std::dynamic_pointer_cast<MenuItem>(child);
            // An item without a call-back still takes touches in its menu but is left out here, as
            // choosing it would do nothing.
            if (item && item->isEnabled() && item->isVisible() && item->hasCallback()) out.push_back(std::move(item));
        }
    }
    return out;
}

MenuItemPtr MenuFocus::refresh(const MenuItemPtr& preferred) {
    const std::vector<MenuItemPtr> items = pressableItems();
    MenuItemPtr current = focused_.lock();
    // The current focus wins over `preferred`, so repeated calls do not pull the focus back after
    // a move.
    if (contains(items, current)) return current;
    if (contains(items, preferred)) {
        focused_ = preferred;
        return preferred;
    }
    // The top left: highest first, then leftmost.
    auto first = std::min_element(items.begin(), items.end(), [](const MenuItemPtr& a, const MenuItemPtr& b) {
        const Vec2 ca = centre(*a), cb = centre(*b);
        return ca.y != cb.y ? ca.y > cb.y : ca.x < cb.x;
    });
    // With no items min_element returns end, which must not be dereferenced; the focus is then
    // emptied and null is returned.
    focused_ = first == items.end() ? nullptr : *first;
    return focused_.lock();
}

void MenuFocus::move(Vec2 direction) {
    MenuItemPtr current = focused_.lock();
    if (!current) return;
    const Vec2 from = centre(*current);
    float best = std::numeric_limits<float>::max();
    MenuItemPtr next;
    for (const MenuItemPtr& item : pressableItems()) {
        if (item == current) continue;
        const Vec2 d = centre(*item) - from;
        const float along = d.x * direction.x + d.y * direction.y;
        // Leaves out items behind the current one or level with it. The half-point margin keeps
        // small rounding differences in a row from counting as a step up or down.
        if (along <= 0.5f) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // For direction (1, 0), an item at offset (100, 0) scores 100 and one at (60, 30) scores
        // 60 + 2 * 30 = 120, so the farther item straight ahead wins.
        const float score = along + kAcrossWeight * across;
        if (score < best) {
            best = score;
            next = item;
        }
    }
    if (next) focused_ = next;
}

bool MenuFocus::choose() {
    MenuItemPtr item = focused_.lock();  // held through the call-back
    if (!item) return false;
    item->activate();
    // True means that an item had the focus, not that a call-back ran: activate does nothing on a
    // disabled item.
    return true;
}

void MenuFocus::draw(Canvas& canvas) const {
    MenuItemPtr item = focused_.lock();
    if (!item) return;
    const Rect box = item->worldBoundingBox();
    const Rect frame(box.minX() - kFrameWidth, box.minY() - kFrameWidth, box.size.width + 2 * kFrameWidth,
                     box.size.height + 2 * kFrameWidth);
    // The shadow goes first and is one point wider on both sides of the frame's bars. For a box
    // starting at x = 0 the shadow's left bar spans -4 to 1 and the coloured one -3 to 0, leaving
    // a dark edge on either side.
    outline(canvas, Rect(frame.minX() - 1, frame.minY() - 1, frame.size.width + 2, frame.size.height + 2), kFrameWidth + 2,
            kFrameShadow);
    outline(canvas, frame, kFrameWidth, kFrameColor);
}

}  // namespace engine
