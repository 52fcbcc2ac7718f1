#include "engine/assets/TextureFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stb/stb_image.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "engine/assets/ImageLimits.h"

namespace engine {

std::optional<ImageHeader> readImageHeader(const std::string& file) {
    if (file.empty()) return std::nullopt;
    if (refuseOversizedPicture(file)) return std::nullopt;  // a clear message for any claimed size
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    const bool ok = stbi_info_from_file(f, &w, &h, &channels) != 0;
    std::fclose(f);
    if (!ok || w <= 0 || h <= 0) return std::nullopt;
    return ImageHeader{w, h};
}

namespace {
std::atomic<int> g_decodes{0};
}

int imageDecodeCount() { return g_decodes.load(); }

std::optional<DecodedImage> decodeImage(const std::string& file) {
    g_decodes.fetch_add(1);
    const std::optional<ImageHeader> header = readImageHeader(file);
    if (!header) return std::nullopt;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return std::nullopt;
    // RGBA32 is R, G, B, A in memory order whatever the machine's byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    std::optional<DecodedImage> out;
    if (rgba->w == header->width && rgba->h == header->height) {
        out.emplace();
        out->width = rgba->w;
        out->height = rgba->h;
        out->rgba.resize(size_t(rgba->w) * size_t(rgba->h));
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(out->rgba.data() + size_t(y) * size_t(rgba->w),
                        static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                        size_t(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace engine
