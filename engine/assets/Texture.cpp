/*
 * Pixels enter a picture through setPixels, whether made in memory, decoded by the loader or
 * decoded by pixels() on first need, and the opaque mask is rebuilt each time. releasePixels drops
 * the pixels but keeps the size and mask, so isOpaque still answers; reloadFromFile drops the mask
 * too, and isOpaque says false until the next decode.
 */
#include "engine/assets/Texture.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/DecodeJob.h"
#include "engine/core/TextExcerpt.h"
#include "engine/render/Raster.h"

namespace engine {

namespace {

bool sizeMatches(int width, int height, size_t count) {
    return width >= 0 && height >= 0 && count == size_t(width) * size_t(height);
}

}  // namespace

Texture::Texture(std::string path, int width, int height, std::vector<uint32_t> rgba) : path_(std::move(path)) {
    // A size that does not match the pixels would make every reader overrun.
    if (sizeMatches(width, height, rgba.size())) setPixels(width, height, std::move(rgba), PixelOrder::Rgba);
}

// A negative size becomes 0, which pixels() does not try to decode.
Texture::Texture(std::string path, std::string file, int width, int height)
    : path_(std::move(path)), file_(std::move(file)), width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {}

Texture::Texture(std::string path, std::string file, DecodedImage image)
    : path_(std::move(path)), file_(std::move(file)) {
    // On a mismatch the size stays 0 by 0, so pixels() returns empty without trying the file until
    // a reload reads a new size.
    if (sizeMatches(image.width, image.height, image.rgba.size()))
        setPixels(image.width, image.height, std::move(image.rgba), image.order);
}

Texture::~Texture() { invalidateGpu(); }

void Texture::setPixels(int width, int height, std::vector<uint32_t> pixels, PixelOrder order) const {
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    order_ = order;
    decodeFailed_ = false;
    opaqueRegions_.clear();
    opaqueMask_.clear();
    // Rounded up so that each row starts on its own word: a width of 100 takes 2 words.
    maskWords_ = (width + 63) / 64;
    allOpaque_ = true;
    for (uint32_t p : pixels_)
        if ((p >> 24) != 0xffu) {
            allOpaque_ = false;
            break;
        }
    if (!allOpaque_) {
        opaqueMask_.assign(size_t(maskWords_) * size_t(height), 0);
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = pixels_.data() + size_t(y) * size_t(width);
            uint64_t* bits = opaqueMask_.data() + size_t(y) * size_t(maskWords_);
            // Pixel 70 of a row is bit 6 of word 1.
            for (int x = 0; x < width; ++x)
                if ((row[x] >> 24) == 0xffu) bits[x >> 6] |= uint64_t(1) << (x & 63);
        }
    }
    maskKnown_ = true;
}

const std::vector<uint32_t>& Texture::pixels() const {
    if (pixels_.empty() && !file_.empty() && !decodeFailed_ && width_ > 0 && height_ > 0) {
        // A job's result is taken once; after a release, the next need decodes from the file.
        std::optional<DecodedImage> image = ahead_ ? ahead_->take() : decodeImage(file_, pictureOrder());
        ahead_.reset();
        // Another size is refused, since callers may already have used the declared one.
        if (image && image->width == width_ && image->height == height_) {
            setPixels(image->width, image->height, std::move(image->rgba), image->order);
        } else {
            decodeFailed_ = true;  // warn once; a reload may bring it back
            std::fprintf(stderr, "skybolt: cannot decode picture %s (%s)\n", excerpt(path_).c_str(),
                         excerpt(file_).c_str());
        }
    }
    if (order_ != pictureOrder()) {
        // Made or decoded before a renderer chose the other order: alpha stays,
        // so the opaque mask holds.
        raster::copySwappingRedBlue(pixels_.data(), pixels_.data(), pixels_.size());
        order_ = pictureOrder();
    }
    return pixels_;
}

void Texture::replacePixels(int width, int height, std::vector<uint32_t> rgba) {
    if (!sizeMatches(width, height, rgba.size())) return;
    invalidateGpu();  // the GPU copy shows the old pixels
    setPixels(width, height, std::move(rgba), PixelOrder::Rgba);
}

void Texture::releasePixels() {
    if (file_.empty()) return;  // nothing to read them back from
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint32_t>().swap(pixels_);
}

bool Texture::reloadFromFile() {
    if (file_.empty()) return false;
    // Read before anything is dropped, so a failure leaves the old picture whole.
    std::optional<ImageHeader> header = readImageHeader(file_);
    if (!header) return false;
    invalidateGpu();
    std::vector<uint32_t>().swap(pixels_);
    ahead_.reset();  // it may be decoding the old file
    width_ = header->width;
    height_ = header->height;
    decodeFailed_ = false;
    // This also makes isOpaque ignore allOpaque_, which still describes the old pixels.
    maskKnown_ = false;
    opaqueMask_.clear();
    opaqueRegions_.clear();
    return true;
}

bool Texture::isOpaque(int x, int y, int w, int h) const {
    if (!maskKnown_ || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width_ || y + h > height_) return false;
    if (allOpaque_) return true;
    const uint64_t key = uint64_t(uint16_t(x)) | uint64_t(uint16_t(y)) << 16 | uint64_t(uint16_t(w)) << 32 |
                         uint64_t(uint16_t(h)) << 48;
    if (auto it = opaqueRegions_.find(key); it != opaqueRegions_.end()) return it->second;
    bool opaque = true;
    for (int row = y; row < y + h && opaque; ++row) {
        const uint64_t* bits = opaqueMask_.data() + size_t(row) * size_t(maskWords_);
        for (int col = x; col < x + w && opaque;) {
            const int bit = col & 63;
            const int n = std::min(64 - bit, x + w - col);
            // Tests up to 64 pixels at once. For x = 60 and w = 10, the first step checks 4 bits
            // from bit 60, the second 6 bits from bit 0 of the next word. A full word is handled
            // apart because shifting a 64-bit value by 64 is undefined.
            const uint64_t want = (n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1)) << bit;
            opaque = (bits[col >> 6] & want) == want;
            col += n;
        }
    }
    opaqueRegions_.emplace(key, opaque);
    return opaque;
}

void Texture::invalidateGpu() {
    if (gpuHandle && gpuRelease) gpuRelease(gpuHandle);
    // Cleared so that a later call, such as the destructor's, does not free the same handle twice.
    gpuHandle = nullptr;
    gpuRelease = nullptr;
}

}  // namespace engine
