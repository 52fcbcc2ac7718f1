#include "engine/assets/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <csetjmp>
#include <cstring>

#ifndef SKYBOLT_PICTURE_HEADERS_STB
#include "engine/assets/PngMemory.h"
#endif

namespace engine {

namespace {

#ifndef SKYBOLT_PICTURE_HEADERS_STB

// libpng, the library SDL_image decodes with, writing each row into place. The
// same transforms as SDL_image's (8 bits a channel, no gamma), widened to RGBA:
// palettes and grey expanded, a transparent colour made alpha 0, opaque alpha
// added; red and blue swapped by libpng itself for B, G, R, A.
bool decodePng(const EncodedImage& image, std::vector<uint32_t>& rgba, PixelOrder order) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_memory::fail, png_memory::quiet);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    png_memory::Input in{image.bytes.data(), image.bytes.size()};
    bool ok = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &in, png_memory::read);
        png_read_info(png, info);
        const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
        if (width == png_uint_32(image.header.width) && height == png_uint_32(image.header.height)) {
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
            if (order == PixelOrder::Bgra) png_set_bgr(png);
            const int passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
            if (png_get_rowbytes(png, info) == size_t(width) * 4) {
                rgba.resize(size_t(width) * size_t(height));
                for (int pass = 0; pass < passes; ++pass)
                    for (png_uint_32 y = 0; y < height; ++y)
                        png_read_row(png, reinterpret_cast<png_bytep>(rgba.data() + size_t(y) * width), nullptr);
                ok = true;
            }
        }
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

#endif

// SDL_image's surface converted once, straight into the pixels where SDL can
// (formats without a palette or colour key), else through SDL's own conversion.
bool decodeWithSdl(const EncodedImage& image, std::vector<uint32_t>& rgba, PixelOrder order) {
    SDL_RWops* in = SDL_RWFromConstMem(image.bytes.data(), int(image.bytes.size()));
    if (!in) return false;
    SDL_Surface* loaded = image.header.format == PictureFormat::Jpeg ? IMG_LoadJPG_RW(in) : IMG_LoadPNG_RW(in);
    SDL_RWclose(in);
    if (!loaded) return false;
    bool ok = false;
    const int w = loaded->w, h = loaded->h;
    const Uint32 format = order == PixelOrder::Bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
    if (w == image.header.width && h == image.header.height) {
        rgba.resize(size_t(w) * size_t(h));
        if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded)) {
            ok = SDL_ConvertPixels(w, h, loaded->format->format, loaded->pixels, loaded->pitch, format, rgba.data(),
                                   w * 4) == 0;
        } else if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, format, 0)) {
            SDL_LockSurface(converted);
            for (int y = 0; y < h; ++y)
                std::memcpy(rgba.data() + size_t(y) * size_t(w),
                            static_cast<const uint8_t*>(converted->pixels) + size_t(y) * size_t(converted->pitch),
                            size_t(w) * 4);
            SDL_UnlockSurface(converted);
            SDL_FreeSurface(converted);
            ok = true;
        }
    }
    SDL_FreeSurface(loaded);
    return ok;
}

}  // namespace

bool decodePicture(const EncodedImage& image, std::vector<uint32_t>& rgba, PixelOrder order) {
    bool ok = false;
#ifndef SKYBOLT_PICTURE_HEADERS_STB
    if (image.header.format == PictureFormat::Png) ok = decodePng(image, rgba, order);
    else
#endif
        ok = decodeWithSdl(image, rgba, order);
    if (!ok) std::vector<uint32_t>().swap(rgba);
    return ok;
}

}  // namespace engine
