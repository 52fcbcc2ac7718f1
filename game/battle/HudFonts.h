#pragma once
// The two digit fonts of the HUD and the result screen (character maps whose
// first cell is "/", so "0"-"9" follow it).

namespace HudFonts {

inline constexpr const char* kSmall = "font/Number_20.png";
inline constexpr int kSmallCellW = 11, kSmallCellH = 14;
inline constexpr const char* kBig = "font/Number_32.png";
inline constexpr int kBigCellW = 15, kBigCellH = 19;
inline constexpr int kFirstChar = 47;

}  // namespace HudFonts
