#include "engine/render/PngEncoder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/assets/TextureFile.h"
#include "tests/engine/support/Png.h"

using namespace engine;

namespace {

// Rows `pitch` bytes apart, the bytes past each row's pixels filled with junk.
struct Picture {
    int width, height, pitch;
    std::vector<uint8_t> bytes;
    uint32_t at(int x, int y) const {
        uint32_t p;
        std::memcpy(&p, bytes.data() + size_t(y) * size_t(pitch) + size_t(x) * 4, 4);
        return p;
    }
};

enum class Alpha { opaque, stripes, lastPixel };

// Gradients and noise (many colours) beside flat blocks, as a screen has them;
// translucent in diagonal stripes of varying alpha, or only in the last pixel.
Picture picture(int width, int height, int padding, Alpha alpha) {
    Picture p{width, height, width * 4 + padding, {}};
    p.bytes.assign(size_t(p.pitch) * size_t(height), 0x5a);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            uint32_t c = rgba(uint8_t(x ^ y), uint8_t(x * y >> 3), uint8_t(noise >> 24));
            if ((x / 16 + y / 16) % 3 == 0) c = rgba(20, 90, 40);  // flat
            if (alpha == Alpha::stripes && (x + y) % 5 == 1) c = (c & 0x00ffffffu) | uint32_t(x * 7 + y) << 24;
            if (alpha == Alpha::lastPixel && x == width - 1 && y == height - 1) c &= 0xfeffffffu;
            std::memcpy(p.bytes.data() + size_t(y) * size_t(p.pitch) + size_t(x) * 4, &c, 4);
        }
    return p;
}

std::optional<DecodedImage> decode(const std::vector<uint8_t>& png, int width, int height) {
    EncodedImage file{"shot.png", {width, height, PictureFormat::Png}, {png.begin(), png.end()}};
    return decodeImage(file);
}

}  // namespace

// Lossless: the file decodes to exactly the pixels given, and an opaque
// picture is stored without alpha (colour type 2) while a translucent one keeps it (6).
TEST(PngEncoder, DecodesBackToEveryPixel) {
    struct Case {
        const char* name;
        int width, height, padding;
        Alpha alpha;
    } cases[] = {
        {"screen, opaque", 480, 800, 0, Alpha::opaque},
        {"screen, translucent", 480, 800, 0, Alpha::stripes},
        {"odd width, padded rows", 7, 5, 12, Alpha::opaque},
        {"odd width, padded rows, translucent", 7, 5, 12, Alpha::stripes},
        {"odd width, only the last pixel translucent", 7, 5, 12, Alpha::lastPixel},
        {"one pixel", 1, 1, 0, Alpha::opaque},
        {"one row, translucent", 33, 1, 4, Alpha::stripes},
    };
    for (const Case& c : cases) {
        const Picture p = picture(c.width, c.height, c.padding, c.alpha);
        std::string error;
        const std::vector<uint8_t> png = encodePng(p.bytes.data(), p.width, p.height, p.pitch, error);
        ASSERT_GT(png.size(), 33u) << c.name << ": " << error;
        EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0) << c.name;
        EXPECT_EQ(png[25], c.alpha == Alpha::opaque ? 2 : 6) << c.name;
        const std::optional<DecodedImage> back = decode(png, p.width, p.height);
        ASSERT_TRUE(back) << c.name;
        int differing = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) differing += back->rgba[size_t(y) * size_t(p.width) + size_t(x)] != p.at(x, y);
        EXPECT_EQ(differing, 0) << c.name;
    }
}

// A flat screen is a few kilobytes: the rows are compressed, not stored.
TEST(PngEncoder, CompressesFlatAreas) {
    const std::vector<uint32_t> flat(480 * 800, rgba(30, 60, 90));
    std::string error;
    const std::vector<uint8_t> png = encodePng(reinterpret_cast<const uint8_t*>(flat.data()), 480, 800, 480 * 4, error);
    ASSERT_FALSE(png.empty()) << error;
    EXPECT_LT(png.size(), 8000u);
    const std::optional<DecodedImage> back = decode(png, 480, 800);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, flat);
}

TEST(PngEncoder, RefusesWhatIsNoPicture) {
    const std::vector<uint8_t> pixels(64, 0xff);
    struct Case {
        const uint8_t* rgba;
        int width, height, pitch;
    } cases[] = {{nullptr, 4, 4, 16}, {pixels.data(), 0, 4, 16}, {pixels.data(), 4, -1, 16}, {pixels.data(), 4, 4, 15}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(encodePng(c.rgba, c.width, c.height, c.pitch, error).empty());
        EXPECT_FALSE(error.empty());
    }
}
