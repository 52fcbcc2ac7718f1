#include "engine/assets/ImageLimits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "tests/engine/support/TempDir.h"

using namespace engine;

namespace {

uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

std::string bigEndian(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A well-formed PNG start (signature and header chunk with its checksum) claiming `w` x `h`.
std::string pngClaiming(uint32_t w, uint32_t h) {
    const std::string ihdr = "IHDR" + bigEndian(w) + bigEndian(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + ihdr + bigEndian(crc32(ihdr)) +
           bigEndian(0) + "IEND" + bigEndian(crc32("IEND"));
}

std::string jpegClaiming(uint16_t w, uint16_t h) {
    std::string j("\xFF\xD8\xFF\xE0\x00\x04xy\xFF\xC0\x00\x11\x08", 13);
    j += {char(h >> 8), char(h), char(w >> 8), char(w)};
    return j + std::string(12, '\0');
}

}  // namespace

TEST(ImageLimits, DeclaredSizeIsReadFromPngAndJpegHeaders) {
    struct Case { std::string header; bool known; uint32_t w, h; };
    const Case cases[] = {
        {pngClaiming(30000, 30000), true, 30000, 30000}, {pngClaiming(1, 2048), true, 1, 2048},
        {jpegClaiming(640, 480), true, 640, 480},        {"GIF89a.............................", false, 0, 0},
        {pngClaiming(5, 5).substr(0, 20), false, 0, 0},  {std::string("\xFF\xD8\xFF\xE0\x00\x01", 6), false, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t w = 0, h = 0;
        const auto* p = reinterpret_cast<const unsigned char*>(c.header.data());
        EXPECT_EQ(declaredPictureSize(p, c.header.size(), w, h), c.known) << c.w;
        if (c.known) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

TEST(ImageLimits, PictureClaimingAHugeSizeIsRefusedBeforeDecoding) {
    TempDir dir;
    std::ofstream(dir.file("huge.png"), std::ios::binary) << pngClaiming(30000, 30000);
    std::ofstream(dir.file("wide.jpg"), std::ios::binary) << jpegClaiming(2049, 16);
    std::ofstream(dir.file("largest.png"), std::ios::binary) << pngClaiming(2048, 2048);
    EXPECT_EQ(pictureFileSizeProblem(dir.file("largest.png")), "");
    EXPECT_NE(pictureFileSizeProblem(dir.file("wide.jpg")).find("2049 x 16"), std::string::npos);

    std::ofstream(dir.file("big.png"), std::ios::binary) << pngClaiming(10000, 10000);  // 400 MB of pixels
    for (const char* name : {"huge.png", "big.png"}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(TextureCache::shared().addImage(dir.file(name)));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("more than the largest allowed 2048 x 2048"), std::string::npos) << err;
    }
    TextureCache::shared().removeAll();
}

TEST(ImageLimits, EveryBuiltPictureIsWithinTheLimit) {
    int pictures = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(SKYBOLT_BUILD_RESOURCES)) {
        const std::string ext = e.path().extension();
        if (ext != ".png" && ext != ".jpg") continue;
        ++pictures;
        EXPECT_EQ(pictureFileSizeProblem(e.path()), "") << e.path();
    }
    EXPECT_GT(pictures, 0);
}
