#pragma once
// The banking pictures of a plane, player's or enemy's: "<prefix>0001.png",
// "<prefix>0002.png", ... as far as the sheets have them (level flight is the
// middle one). Each becomes a hidden sprite child of `holder` at `at`; the
// caller shows one at a time.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Sprite.h"

std::vector<std::shared_ptr<engine::Sprite>> addBankingFrames(engine::Node& holder, std::string_view prefix,
                                                              engine::Vec2 at);
