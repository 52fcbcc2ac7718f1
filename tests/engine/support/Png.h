/*
 * Saves a block of pixels as a PNG through an SDL surface, and packs colours into the form it
 * expects.
 */
#pragma once
// Writes small test pictures: RGBA pixels (0xAABBGGRR) to a PNG file.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// `rgba` must hold at least w * h pixels, top row first. Returns false if the surface or the file
// cannot be made.
inline bool writePng(const std::string& path, int w, int h, const std::vector<uint32_t>& rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // Goes row by row because a surface row (pitch) may be longer than w * 4 bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba.data() + size_t(y) * w, size_t(w) * 4);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Red is in the lowest byte: rgba(1, 2, 3) gives 0xFF030201.
constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}
