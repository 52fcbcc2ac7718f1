#pragma once
// The identity of every object on the battle layer. Bullets, the bomb and the
// enemies find each other only by walking the layer's children and testing
// these tags; only the objects' factories set them. All other nodes keep the
// engine's "no tag".

namespace Tag {
inline constexpr int MainMenuLayer = 1000;  // the main menu's layer in its scene
inline constexpr int Enemy = 10000;         // CEnemySprite
inline constexpr int Army = 11000;          // CArmySprite (ground units)
inline constexpr int Boss = 12000;          // CBoss, CBossTwo ... CBossSeven
inline constexpr int Helicopter = 13000;    // CHelicopterSprite
inline constexpr int Drone = 14000;         // CDrone
inline constexpr int Player = 20000;        // CPlayerSprite
inline constexpr int EnemyBullet = 30000;   // CBullet fired at the player
inline constexpr int PlayerBullet = 40000;  // CBullet of the player, or reflected by the shield
// Pure drawing (sparks, blasts, flashes, banners): no object looks for it, and
// the replay checkpoints leave it out, so effects never change a replay.
inline constexpr int Effect = 50000;
}  // namespace Tag
