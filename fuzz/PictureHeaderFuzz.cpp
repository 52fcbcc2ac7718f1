// The picture guard against the decoder: whatever PNG or JPEG the decoder
// turns into pixels from bytes the game would hand it, the guard read first,
// as that format and with the same size; bytes the guard cannot read are
// bytes neither decoder decodes.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <optional>

#include "engine/assets/ImageLimits.h"
#include "fuzz/FuzzCheck.h"

namespace {

SDL_Surface* decodeAs(engine::PictureFormat format, const uint8_t* data, size_t size) {
    SDL_RWops* in = SDL_RWFromConstMem(data, int(size));
    if (!in) return nullptr;
    SDL_Surface* s = format == engine::PictureFormat::Jpeg ? IMG_LoadJPG_RW(in) : IMG_LoadPNG_RW(in);
    SDL_RWclose(in);
    return s;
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
        if (!decoded) continue;
        FUZZ_CHECK(header);
        FUZZ_CHECK(header->format == format);
        FUZZ_CHECK(uint32_t(decoded->w) == header->width && uint32_t(decoded->h) == header->height);
        SDL_FreeSurface(decoded);
    }
    return 0;
}
