// The picture guard against the decoder: whatever PNG or JPEG the decoder
// turns into pixels from bytes the game would hand it, the guard read first,
// as that format and with the same size; bytes the guard cannot read are
// bytes neither decoder decodes. The game's own decoder (libpng straight into
// the pixels) decodes what SDL_image decodes, and gives the pixels SDL_image
// and SDL's conversion give.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/assets/ImageLimits.h"
#include "engine/assets/PictureDecoder.h"
#include "fuzz/FuzzCheck.h"

namespace {

SDL_Surface* decodeAs(engine::PictureFormat format, const uint8_t* data, size_t size) {
    SDL_RWops* in = SDL_RWFromConstMem(data, int(size));
    if (!in) return nullptr;
    SDL_Surface* s = format == engine::PictureFormat::Jpeg ? IMG_LoadJPG_RW(in) : IMG_LoadPNG_RW(in);
    SDL_RWclose(in);
    return s;
}

// The surface as RGBA rows, as the game's pixels were made from it.
std::vector<uint32_t> rgbaOf(SDL_Surface* decoded) {
    std::vector<uint32_t> out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return out;
    out.resize(size_t(rgba->w) * size_t(rgba->h));
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.data() + size_t(y) * size_t(rgba->w), static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<engine::PictureHeader> header = engine::readPictureHeader(data, size);
    // What the game hands to a decoder at all (the whole file's chunks in place).
    if (!engine::pictureDataProblem("fuzz", data, size).empty()) return 0;
    for (const engine::PictureFormat format : {engine::PictureFormat::Png, engine::PictureFormat::Jpeg}) {
        // Past this size a decode is slow to fuzz, and the game refuses far smaller.
        if (header && uint64_t(header->width) * header->height > 512 * 512) break;
        SDL_Surface* decoded = decodeAs(format, data, size);
        std::vector<uint32_t> pixels;
        const bool ours = header && header->format == format &&
                          engine::decodePicture(engine::EncodedImage{"fuzz", {int(header->width), int(header->height), format},
                                                                     {data, data + size}},
                                                pixels);
        if (header && header->format == format) FUZZ_CHECK(ours == (decoded != nullptr));
        if (!decoded) continue;
        if (ours) FUZZ_CHECK(pixels == rgbaOf(decoded));
        FUZZ_CHECK(header);
        FUZZ_CHECK(header->format == format);
        FUZZ_CHECK(uint32_t(decoded->w) == header->width && uint32_t(decoded->h) == header->height);
        SDL_FreeSurface(decoded);
    }
    return 0;
}
