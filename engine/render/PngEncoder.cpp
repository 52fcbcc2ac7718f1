#include "engine/render/PngEncoder.h"

#ifdef SKYBOLT_PNG_WITH_STB
#include <stb/stb_image_write.h>
#else
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#endif

namespace engine {

#ifdef SKYBOLT_PNG_WITH_STB

std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height, int pitch, std::string& error) {
    std::vector<uint8_t> out;
    if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) {
        error = "no picture";
        return out;
    }
    auto append = [](void* to, void* data, int size) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(to)->insert(static_cast<std::vector<uint8_t>*>(to)->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba, pitch)) {
        error = "cannot encode";
        out.clear();
    }
    return out;
}

#else

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void flushNothing(png_structp) {}

void fail(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

}  // namespace

std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height, int pitch, std::string& error) {
    std::vector<uint8_t> out;
    if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) {
        error = "no picture";
        return out;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, fail, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return out;
    }
    out.reserve(std::size_t(width) * std::size_t(height) * 2);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, append, flushNothing);
    // The sub filter alone: the adaptive choice over all five costs most of the time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    // Run-length matches only: screens are runs of like pixels, and searching for more costs more than it saves.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_compression_strategy(png, Z_RLE);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + std::size_t(y) * std::size_t(pitch));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

#endif

}  // namespace engine
