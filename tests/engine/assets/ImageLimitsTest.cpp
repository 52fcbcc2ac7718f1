#include "engine/assets/ImageLimits.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "engine/assets/TextureFile.h"
#include "tests/engine/support/TempDir.h"
#include "tests/support/TextFile.h"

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

// A well-formed PNG start (signature, header chunk, an empty image-data chunk)
// claiming `w` x `h`: what libpng reads up to the image data.
std::string pngClaiming(uint32_t w, uint32_t h) {
    const std::string ihdr = "IHDR" + bigEndian(w) + bigEndian(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + ihdr + bigEndian(crc32(ihdr)) + bigEndian(0) +
           "IDAT" + bigEndian(crc32("IDAT")) + bigEndian(0) + "IEND" + bigEndian(crc32("IEND"));
}

// A real 16 x 16 JPEG, made by the same library that decodes it.
std::string realJpeg() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0xff336699u);
    TempDir dir;
    IMG_SaveJPG(s, dir.file("x.jpg").c_str(), 90);
    SDL_FreeSurface(s);
    return readFile(dir.file("x.jpg"));
}

// The JPEG with its frame header claiming `w` x `h`.
std::string jpegClaiming(uint16_t w, uint16_t h) {
    std::string j = realJpeg();
    const size_t sof = j.find("\xFF\xC0");
    if (sof == std::string::npos) return {};
    j[sof + 5] = char(h >> 8), j[sof + 6] = char(h), j[sof + 7] = char(w >> 8), j[sof + 8] = char(w);
    return j;
}

// A 20000 x 20000 JPEG that shows a fake 16 x 16 frame header to a reader that
// skips a restart marker by a length it does not have: the decoder reads that
// fake header as the inside of an application segment 65472 bytes long.
std::string disguisedJpeg() {
    const std::string real = jpegClaiming(20000, 20000);
    std::string j("\xFF\xD8\xFF\xD0\x00\x04\xFF\xE1", 8);
    std::string fake("\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03", 10);
    fake.resize(65472, '\0');
    return j + fake + real.substr(2);
}

std::string bytesOfSize(const char* start, size_t size) {
    std::string b(start);
    b.resize(size, '\0');
    return b;
}

// A BMP and a GIF header claiming 30000 x 30000: formats the game never decodes.
std::string bmpClaiming() {
    std::string b = bytesOfSize("BM", 54);
    b[14] = 40;
    b[18] = char(0x30), b[19] = char(0x75), b[22] = char(0x30), b[23] = char(0x75);
    b[26] = 1, b[28] = 24;
    return b;
}
std::string gifClaiming() {
    std::string g = bytesOfSize("GIF89a", 29);
    g[6] = char(0x30), g[7] = char(0x75), g[8] = char(0x30), g[9] = char(0x75);
    return g;
}

}  // namespace

TEST(ImageLimits, SizeIsReadAsTheDecoderReadsIt) {
    struct Case { std::string name, header; bool known; uint32_t w, h; };
    const Case cases[] = {
        {"png", pngClaiming(30000, 30000), true, 30000, 30000},
        {"tall png", pngClaiming(1, 2048), true, 1, 2048},
        {"jpeg", realJpeg(), true, 16, 16},
        {"patched jpeg", jpegClaiming(2049, 16), true, 2049, 16},
        {"disguised jpeg", disguisedJpeg(), true, 20000, 20000},
        {"bmp", bmpClaiming(), false, 0, 0},
        {"gif", gifClaiming(), false, 0, 0},
        {"cut png", pngClaiming(5, 5).substr(0, 20), false, 0, 0},
        {"cut jpeg", std::string("\xFF\xD8\xFF\xE0\x00\x01", 6), false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto* p = reinterpret_cast<const unsigned char*>(c.header.data());
        const std::optional<PictureHeader> h = readPictureHeader(p, c.header.size());
        EXPECT_EQ(h.has_value(), c.known) << c.name;
        if (h && c.known) {
            EXPECT_EQ(h->width, c.w) << c.name;
            EXPECT_EQ(h->height, c.h) << c.name;
        }
    }
}

TEST(ImageLimits, PictureClaimingAHugeSizeOrOfAnotherFormatIsRefusedBeforeDecoding) {
    TempDir dir;
    std::ofstream(dir.file("largest.png"), std::ios::binary) << pngClaiming(2048, 2048);
    std::ofstream(dir.file("wide.jpg"), std::ios::binary) << jpegClaiming(2049, 16);
    EXPECT_EQ(pictureFileSizeProblem(dir.file("largest.png")), "");
    EXPECT_NE(pictureFileSizeProblem(dir.file("wide.jpg")).find("2049 x 16"), std::string::npos);

    struct Case { const char* name; std::string bytes; const char* message; };
    const Case cases[] = {
        {"huge.png", pngClaiming(30000, 30000), "more than the largest allowed 2048 x 2048"},
        {"big.png", pngClaiming(10000, 10000), "more than the largest allowed 2048 x 2048"},  // 400 MB of pixels
        // Its frame header lies past what a header read takes in: refused either way.
        {"disguised.jpg", disguisedJpeg(), "disguised.jpg"},
        {"huge.bmp", bmpClaiming(), "not a PNG or JPEG"},
        {"huge.png.gif", gifClaiming(), "not a PNG or JPEG"},
    };
    // A chunk that claims more bytes than the file has (the decoder would skip it a little at a time).
    std::string longChunk = pngClaiming(8, 6);
    longChunk.insert(longChunk.size() - 12, bigEndian(0x76767676) + "vvvv" + bigEndian(0));
    std::ofstream(dir.file("long-chunk.png"), std::ios::binary) << longChunk;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(decodeImage(dir.file("long-chunk.png")));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is damaged (a chunk runs past its end)"), std::string::npos) << err;
    for (const Case& c : cases) {
        std::ofstream(dir.file(c.name), std::ios::binary) << c.bytes;
        for (bool whole : {false, true}) {
            testing::internal::CaptureStderr();
            if (whole) EXPECT_FALSE(decodeImage(dir.file(c.name))) << c.name;
            else EXPECT_FALSE(TextureCache::shared().addImage(dir.file(c.name))) << c.name;
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
        }
    }
    TextureCache::shared().removeAll();
}

TEST(ImageLimits, AFifoOrADeviceInAPicturesPlaceIsRefusedWithoutWaiting) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.png").c_str(), 0644), 0);
    for (const std::string& file : {dir.file("fifo.png"), std::string("/dev/zero")}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(readImageHeader(file)) << file;
        EXPECT_FALSE(decodeImage(file)) << file;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot read picture"), std::string::npos) << err;
    }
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
