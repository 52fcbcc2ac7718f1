#pragma once
// A plain layer that stands in for the battle layer: it answers player()
// with the plane a test sets, held weakly and only while it is on a layer, as
// the battle answers.

#include <memory>

#include "engine/core/Layer.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/CBattleField.h"

class FakeBattleLayer : public engine::Layer, public CBattleField {
public:
    std::shared_ptr<CPlayerSprite> player() const override {
        std::shared_ptr<CPlayerSprite> p = player_.lock();
        return p && p->hasParent() ? p : nullptr;
    }
    void setPlayer(const std::shared_ptr<CPlayerSprite>& p) { player_ = p; }

private:
    std::weak_ptr<CPlayerSprite> player_;
};
