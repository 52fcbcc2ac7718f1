#pragma once
// The desktop's keyboard and gamepad in a battle: a node beside the battle
// layer in its scene that hands each control to the layer (held weakly).
// Kept apart from the layer so the layer's own call-backs keep their names.

#include <memory>

#include "engine/core/Node.h"
#include "game/rules/CHostControls.h"

class CGameLayer;

class CBattleControls : public engine::Node, public CHostControls {
public:
    static std::shared_ptr<CBattleControls> create(const std::shared_ptr<CGameLayer>& layer);

    void steer(engine::Vec2 direction) override;
    void fireSuperBomb() override;
    void useHoldItem() override;
    void focusLost() override;
    bool takesMenuFocus() const override;
    engine::MenuItemPtr naturalFocus() const override;

private:
    std::weak_ptr<CGameLayer> layer_;
};
