#pragma once
// A plain layer that stands in for the battle layer: it answers player()
// with the plane the benchmark parks on it.

#include <memory>

#include "engine/core/Layer.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/CBattleField.h"

class BenchField : public engine::Layer, public CBattleField {
public:
    std::shared_ptr<CPlayerSprite> player() const override { return player_.lock(); }
    std::weak_ptr<CPlayerSprite> player_;
};
