#include "engine/assets/ImageLimits.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t bigEndian16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }

bool jpegSize(const unsigned char* p, size_t size, uint32_t& width, uint32_t& height) {
    if (size < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
    size_t i = 2;
    while (i + 4 <= size) {
        if (p[i] != 0xFF) return false;
        const unsigned char marker = p[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        const size_t length = bigEndian16(p + i + 2);
        // Start-of-frame markers C0-CF, except C4 (tables), C8 (reserved) and CC (arithmetic tables).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (i + 9 > size) return false;
            height = bigEndian16(p + i + 5);
            width = bigEndian16(p + i + 7);
            return true;
        }
        if (length < 2) return false;
        i += 2 + length;
    }
    return false;
}

}  // namespace

bool declaredPictureSize(const unsigned char* p, size_t size, uint32_t& width, uint32_t& height) {
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 24 && std::memcmp(p, kPngSignature, 8) == 0) {
        if (std::memcmp(p + 12, "IHDR", 4) != 0) return false;
        width = bigEndian32(p + 16);
        height = bigEndian32(p + 20);
        return true;
    }
    return jpegSize(p, size, width, height);
}

std::string pictureSizeProblem(const std::string& file, uint32_t width, uint32_t height) {
    if (width <= uint32_t(kMaxPictureSide) && height <= uint32_t(kMaxPictureSide)) return {};
    char message[512];
    std::snprintf(message, sizeof message, "picture %s claims %u x %u pixels, more than the largest allowed %d x %d",
                  file.c_str(), unsigned(width), unsigned(height), kMaxPictureSide, kMaxPictureSide);
    return message;
}

std::string pictureBytesSizeProblem(const std::string& file, const unsigned char* bytes, size_t size) {
    uint32_t width = 0, height = 0;
    if (!declaredPictureSize(bytes, size, width, height)) return {};
    return pictureSizeProblem(file, width, height);
}

std::string pictureFileSizeProblem(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return {};  // the decoder reports a missing file
    std::vector<unsigned char> header(kPictureHeaderBytes);
    const size_t got = std::fread(header.data(), 1, header.size(), f);
    std::fclose(f);
    return pictureBytesSizeProblem(file, header.data(), got);
}

bool refuseOversizedPicture(const std::string& file, const unsigned char* bytes, size_t size) {
    const std::string why = pictureBytesSizeProblem(file, bytes, size);
    if (why.empty()) return false;
    std::fprintf(stderr, "skybolt: %s\n", why.c_str());
    return true;
}

}  // namespace engine
