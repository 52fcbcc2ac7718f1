#pragma once
// Drawing order of the battle layer's children (higher is drawn on top).

namespace ZOrder {
inline constexpr int Map = 1;             // the two map tiles; the airport
inline constexpr int Army = 11;           // ground units
inline constexpr int SuperBomb = 20;      // super bombs
inline constexpr int LandingPlayer = 20;  // the player plane after the level end
inline constexpr int SmallCloud = 21;     // small clouds
inline constexpr int Shadow = 21;         // shadows of enemy aircraft and helicopters
inline constexpr int EnemyBullet = 30;    // enemy and boss bullets, dropped mines
inline constexpr int Enemy = 31;          // aircraft, helicopters, escorts, commandos, boss rockets and wings
inline constexpr int Boss = 34;           // bosses; drones
inline constexpr int BossEffect = 35;     // boss rings, streams, lasers; drone shots
inline constexpr int PlayerBullet = 40;   // player bullets
inline constexpr int Player = 42;         // the player plane
inline constexpr int Item = 42;           // dropped items
inline constexpr int Spark = 43;          // impact sparks, a boss's last blast and its fragments
inline constexpr int BigCloud = 51;       // big clouds
inline constexpr int Assess = 58;         // rating pop-ups
inline constexpr int ScreenFlash = 59;    // a boss's white flash; the boss warning banner
inline constexpr int Hud = 60;            // HUD bar; pause backdrop
inline constexpr int Result = 61;         // the result screen
inline constexpr int HudMenu = 62;        // the HUD's buttons
}  // namespace ZOrder
