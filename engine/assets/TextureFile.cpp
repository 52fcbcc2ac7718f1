#include "engine/assets/TextureFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stb/stb_image.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "engine/assets/ImageLimits.h"

namespace engine {

namespace {

// No picture file of ours comes near this; a bigger one is not read into memory.
constexpr long kMaxPictureFileBytes = 64L << 20;

std::atomic<int> g_decodes{0};

// Up to `limit` bytes from the start of `file` (all of it with limit < 0),
// in one opening; false when it cannot be read.
bool readBytes(const std::string& file, long limit, std::vector<unsigned char>& out) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    bool ok = true;
    if (limit < 0) {
        ok = std::fseek(f, 0, SEEK_END) == 0;
        const long size = ok ? std::ftell(f) : -1;
        ok = ok && size >= 0 && size <= kMaxPictureFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
        limit = ok ? size : 0;
    }
    out.resize(size_t(limit));
    out.resize(ok ? std::fread(out.data(), 1, out.size(), f) : 0);
    std::fclose(f);
    return ok;
}

// The size the bytes' header declares, the limit checked first.
std::optional<ImageHeader> headerOf(const std::string& file, const std::vector<unsigned char>& bytes) {
    if (bytes.empty() || refuseOversizedPicture(file, bytes.data(), bytes.size())) return std::nullopt;
    uint32_t width = 0, height = 0;
    int w = 0, h = 0, channels = 0;
    if (declaredPictureSize(bytes.data(), bytes.size(), width, height)) {
        w = int(width);
        h = int(height);
    } else if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) {
        return std::nullopt;
    }
    if (w <= 0 || h <= 0) return std::nullopt;
    return ImageHeader{w, h};
}

}  // namespace

std::optional<ImageHeader> readImageHeader(const std::string& file) {
    std::vector<unsigned char> bytes;
    if (file.empty() || !readBytes(file, long(kPictureHeaderBytes), bytes)) return std::nullopt;
    return headerOf(file, bytes);
}

int imageDecodeCount() { return g_decodes.load(); }

std::optional<EncodedImage> readImageFile(const std::string& file) {
    std::optional<EncodedImage> image{EncodedImage{file, {}, {}}};
    if (file.empty() || !readBytes(file, -1, image->bytes)) return std::nullopt;
    const std::optional<ImageHeader> header = headerOf(file, image->bytes);
    if (!header) return std::nullopt;
    image->header = *header;
    return image;
}

std::optional<DecodedImage> decodeImage(const std::string& file) {
    std::optional<EncodedImage> image = readImageFile(file);
    if (!image) {
        g_decodes.fetch_add(1);  // an attempt all the same
        return std::nullopt;
    }
    return decodeImage(*image);
}

std::optional<DecodedImage> decodeImage(const EncodedImage& image) {
    g_decodes.fetch_add(1);
    const ImageHeader& header = image.header;
    const std::vector<unsigned char>& bytes = image.bytes;
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded) return std::nullopt;
    // RGBA32 is R, G, B, A in memory order whatever the machine's byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    std::optional<DecodedImage> out;
    if (rgba->w == header.width && rgba->h == header.height) {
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
