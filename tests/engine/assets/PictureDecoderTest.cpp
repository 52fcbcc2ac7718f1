/*
 * Compares the engine's picture decoder with SDL_image pixel by pixel. Each file is read and
 * decoded by the engine in both pixel orders, then loaded through SDL, converted to RGBA and
 * compared. The files are the game's built pictures and a few PNGs written here from a computed
 * pattern, which cover pixel formats of different widths and a colour key. A last test cuts a file
 * short and expects the decoder to fail with an empty result.
 */
#include "engine/assets/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/TextureFile.h"
#include "tests/engine/support/TempDir.h"

using namespace engine;

namespace {

// What the pictures looked like through SDL_image and SDL's conversion to RGBA.
std::vector<uint32_t> throughSdl(const std::string& file) {
    std::vector<uint32_t> out;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    // An empty result makes the size comparison in expectSameAsSdl fail for a picture that the
    // engine did decode.
    if (!loaded) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    out.resize(size_t(rgba->w) * size_t(rgba->h));
    // Rows are copied one at a time because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.data() + size_t(y) * size_t(rgba->w), static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

void expectSameAsSdl(const std::string& file) {
    SCOPED_TRACE(file);
    std::optional<EncodedImage> image = readImageFile(file);
    // A failed ASSERT leaves only this function, so the callers go on to their next file.
    ASSERT_TRUE(image);
    std::vector<uint32_t> rgba;
    ASSERT_TRUE(decodePicture(*image, rgba));
    const std::vector<uint32_t> expected = throughSdl(file);
    ASSERT_EQ(rgba.size(), expected.size());
    EXPECT_TRUE(rgba == expected);
    // For a window whose pixels go B, G, R, A: the same pixels with red and blue swapped.
    std::vector<uint32_t> bgra;
    ASSERT_TRUE(decodePicture(*image, bgra, PixelOrder::Bgra));
    ASSERT_EQ(bgra.size(), expected.size());
    // Green and alpha stay in place while the two other bytes change places: 0xff112233 becomes
    // 0xff332211.
    for (uint32_t& p : bgra) p = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    EXPECT_TRUE(bgra == expected);
}

// A picture of every value of each channel, with one fully transparent colour.
SDL_Surface* gradient(Uint32 format) {
    // At three bytes a pixel the odd width gives rows of 111 bytes, not a multiple of four, so row
    // padding comes into play.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, SDL_BITSPERPIXEL(format), format);
    if (SDL_ISPIXELFORMAT_INDEXED(format)) {
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) colours[i] = {Uint8(i), Uint8(255 - i), Uint8(i * 7), 255};
        SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
    }
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
            // The index runs from 0 to 36 * 7 + 22 = 274 and wraps at 256, so every palette entry
            // is used.
            const Uint32 v = SDL_ISPIXELFORMAT_INDEXED(format)
                                 ? Uint32((x * 7 + y) & 255)
                                 : SDL_MapRGBA(s->format, Uint8(x * 7), Uint8(y * 11), Uint8(x + y), Uint8(x * y));
            // Writes just the pixel's own bytes, 1 for a palette and 3 for RGB24; a whole 32-bit
            // store would run into the next pixel.
            std::memcpy(p, &v, s->format->BytesPerPixel);
        }
    SDL_UnlockSurface(s);
    return s;
}

}  // namespace

TEST(PictureDecoder, EveryBuiltPictureDecodesAsSdlDecodedIt) {
    std::error_code ec;
    if (!std::filesystem::is_directory(SKYBOLT_BUILD_RESOURCES, ec)) GTEST_SKIP() << "resources not built";
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SKYBOLT_BUILD_RESOURCES)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".png" && ext != ".jpg") continue;
        expectSameAsSdl(entry.path().string());
        ++pictures;
    }
    // Without a lower bound, a folder with no pictures in it would pass.
    EXPECT_GT(pictures, 10);
}

TEST(PictureDecoder, OtherKindsOfPngDecodeAsSdlDecodedThem) {
    TempDir dir;
    // RGB without alpha, RGBA, a palette, and a palette with a transparent colour key.
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_INDEX8,
                              SDL_PIXELFORMAT_INDEX8};
    for (size_t i = 0; i < std::size(formats); ++i) {
        SDL_Surface* s = gradient(formats[i]);
        // The format list holds the palette twice, and only the second one gets index 5 as its
        // transparent colour.
        if (i == 3) SDL_SetColorKey(s, SDL_TRUE, 5);
        const std::string file = dir.file("kind" + std::to_string(i) + ".png");
        ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
        SDL_FreeSurface(s);
        expectSameAsSdl(file);
    }
}

TEST(PictureDecoder, ATruncatedPngDoesNotDecode) {
    TempDir dir;
    SDL_Surface* s = gradient(SDL_PIXELFORMAT_RGBA32);
    const std::string file = dir.file("whole.png");
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    std::optional<EncodedImage> image = readImageFile(file);
    ASSERT_TRUE(image);
    // The closing chunk of a PNG takes 12 bytes, so cutting 40 also removes part of what comes
    // before it.
    image->bytes.resize(image->bytes.size() - 40);
    // Filled beforehand, so the check below shows that a failed decode clears the caller's old
    // pixels.
    std::vector<uint32_t> rgba{1, 2, 3};
    EXPECT_FALSE(decodePicture(*image, rgba));
    EXPECT_TRUE(rgba.empty());
}
