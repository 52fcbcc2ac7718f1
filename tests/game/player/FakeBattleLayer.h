#pragma once
// A plain layer that stands in for the battle layer: it answers player()
// with the plane a test sets, held weakly as the battle holds it.

#include <memory>

#include "engine/core/Layer.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/CBattleField.h"

class FakeBattleLayer : public engine::Layer, public CBattleField {
public:
    std::shared_ptr<CPlayerSprite> player() const override { return player_.lock(); }
    void setPlayer(const std::shared_ptr<CPlayerSprite>& p) { player_ = p; }

private:
    std::weak_ptr<CPlayerSprite> player_;
};
