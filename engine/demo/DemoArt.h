#pragma once
// Pictures for the demo scene, painted in code so the demo runs before any
// resource has been built: a sheet of shapes and buttons registered as sprite
// frames, and a digit map for character-map labels.

#include "engine/assets/Texture.h"

namespace engine::demo {

// Registers "demo_ball.png" (32 x 32), "demo_box.png" (32 x 32),
// "demo_diamond.png" (32 x 32), "demo_button.png" / "demo_button_on.png"
// (120 x 40) and "demo_bar.png" (200 x 16) with the shared sprite-frame cache.
void registerDemoFrames();

// Digits '0'..'9' in cells of kDigitWidth x kDigitHeight, one row.
inline constexpr int kDigitWidth = 12;
inline constexpr int kDigitHeight = 16;
TexturePtr makeDigitMap();

}  // namespace engine::demo
