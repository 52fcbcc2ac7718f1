/*
 * Moves an Image to and from disk: libpng handles PNG both ways, and SDL_image writes JPEG from a
 * temporary RGB surface. The functions share no state; each reports trouble through its bool
 * result and error text. The PNG writer fixes its compression level and filter choice itself, so
 * the output does not hang on library defaults for these.
 */
#include "tools/assetc/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace assetc {
namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

bool writePng(const Image& image, const std::string& path, std::string& error) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null when either create call failed, so one test covers both.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory writing " + path;
        return false;
    }
    // Built before setjmp, so a jump back from libpng cannot skip the vector's destructor.
    std::vector<png_const_bytep> rows(size_t(image.height));
    // libpng reports a write error by jumping back here, where setjmp then returns nonzero.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed writing " + path;
        return false;
    }
    png_init_io(png, f.get());
    png_set_compression_level(png, 9);
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) rows[size_t(y)] = image.at(0, y);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), png_uint_32(image.height));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, and FileCloser drops the result of fclose, so a
    // full disk has to be caught here.
    if (std::fflush(f.get()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool writeJpeg(const Image& image, const std::string& path, int quality, std::string& error) {
    // JPEG has no alpha: flatten onto black, as the picture is shown opaque.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    for (int y = 0; y < image.height; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond width * 3 bytes.
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.at(x, y);
            // Adding 127 rounds to nearest: 201 at alpha 128 gives (25728 + 127) / 255 = 101,
            // where plain division gives 100.
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = uint8_t((p[c] * p[3] + 127) / 255);
        }
    }
    int rc = IMG_SaveJPG(s, path.c_str(), quality);
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool readPng(const std::string& path, Image& image, std::string& error) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        error = "cannot read " + path + ": " + img.message;
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    // The caller's image is replaced before decoding, so a failure below does not leave the old
    // picture in place.
    image = Image(int(img.width), int(img.height));
    if (!png_image_finish_read(&img, nullptr, image.rgba.data(), 0, nullptr)) {
        error = "cannot read " + path + ": " + img.message;
        png_image_free(&img);
        return false;
    }
    return true;
}

}  // namespace assetc
