/*
 * Passes each control on to the battle layer, locking the weak pointer for every call. A control
 * that arrives after the layer has gone is dropped without effect.
 */
#include "game/battle/CBattleControls.h"

#include "game/battle/CGameLayer.h"

std::shared_ptr<CBattleControls> CBattleControls::create(const std::shared_ptr<CGameLayer>& layer) {
    auto controls = std::make_shared<CBattleControls>();
    controls->layer_ = layer;
    return controls;
}

void CBattleControls::steer(engine::Vec2 direction) {
    if (auto layer = layer_.lock()) layer->steer(direction);
}

void CBattleControls::fireSuperBomb() {
    if (auto layer = layer_.lock()) layer->fireBombByKey();
}

void CBattleControls::useHoldItem() {
    if (auto layer = layer_.lock()) layer->useHoldItem();
}

// Only the pause menu and the result screen: in play the arrows fly the plane.
bool CBattleControls::takesMenuFocus() const { return naturalFocus() != nullptr; }

engine::MenuItemPtr CBattleControls::naturalFocus() const {
    auto layer = layer_.lock();
    // Without a layer there is nothing to focus, so takesMenuFocus answers false as well.
    return layer ? layer->menuButton() : nullptr;
}

void CBattleControls::focusLost() {
    if (auto layer = layer_.lock()) layer->focusLost();
}
