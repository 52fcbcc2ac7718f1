/*
 * Turns RGBA rows into a complete PNG byte vector, with one of two bodies for the same function
 * picked at compile time. In the libdeflate build the picture is checked, scanned for alpha below
 * 255, filtered row by row into one buffer, and compressed straight into its place in the output.
 * The scan comes first because it fixes the bytes per pixel, and so the row length everything
 * later relies on. Both bodies touch `error` only on failure.
 */
#include "engine/render/PngEncoder.h"

#ifdef SKYBOLT_PNG_WITH_STB
#include <stb/stb_image_write.h>
#else
#include <libdeflate.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#endif

namespace engine {

namespace {

bool validPicture(const uint8_t* rgba, int width, int height, int pitch, std::string& error) {
    // Dividing the pitch avoids overflowing `width * 4`: width 3 needs a pitch of 12, and 11 / 4 =
    // 2 is refused. A negative pitch fails too.
    if (!rgba || width <= 0 || height <= 0 || pitch / 4 < width) {
        error = "no picture";
        return false;
    }
    return true;
}

}  // namespace

#ifdef SKYBOLT_PNG_WITH_STB

std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height, int pitch, std::string& error) {
    std::vector<uint8_t> out;
    if (!validPicture(rgba, width, height, pitch, error)) return out;
    // Captures nothing, so it converts to a C callback; the vector arrives through `to`.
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

constexpr int kFastestLevel = 1;
constexpr uint8_t kFilterUp = 2;
constexpr uint8_t kColourRgb = 2, kColourRgba = 6;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kChunkFrame = 12;           // length, type and CRC around a chunk's data
constexpr size_t kLargestChunk = 0x7fffffff;  // a chunk's length is 31 bits

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Big-endian, as PNG stores its integers: 258 becomes 0, 0, 1, 2. Bits above 32 are dropped.
void put32(uint8_t* at, size_t value) {
    at[0] = uint8_t(value >> 24), at[1] = uint8_t(value >> 16), at[2] = uint8_t(value >> 8), at[3] = uint8_t(value);
}

// Writes the length and type in front of `length` bytes of data at `chunk + 8`
// and the CRC after them; returns the end of the chunk.
uint8_t* closeChunk(uint8_t* chunk, const char (&type)[5], size_t length) {
    put32(chunk, length);
    for (int i = 0; i < 4; ++i) chunk[4 + i] = uint8_t(type[i]);
    // The CRC covers type and data but not the length, so the type must already be in place.
    put32(chunk + 8 + length, libdeflate_crc32(0, chunk + 4, 4 + length));
    return chunk + kChunkFrame + length;
}

// Copying avoids alignment and aliasing trouble; bytes keep their memory order.
template <typename T>
T load(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool opaque(const uint8_t* rgba, int width, int height, int pitch) {
    // Masks loaded from bytes match the alpha positions on either endianness.
    static constexpr uint8_t kAlphaBytes[8] = {0, 0, 0, 0xff, 0, 0, 0, 0xff};
    const uint64_t pair = load<uint64_t>(kAlphaBytes);
    const uint32_t one = load<uint32_t>(kAlphaBytes);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(pitch);
        // A single alpha below 255 clears a bit for good, so one test per row is enough.
        uint64_t all = ~0ull;
        int x = 0;
        for (; x + 2 <= width; x += 2) all &= load<uint64_t>(row + 4 * x);
        if ((all & pair) != pair) return false;
        if (x < width && (load<uint32_t>(row + 4 * x) & one) != one) return false;
    }
    return true;
}

// Byte by byte a - b, each byte wrapping on its own.
template <typename T>
T subtractBytes(T a, T b) {
    constexpr T high = T(0x8080808080808080ull);
    // Forcing a's top bits on and b's off stops borrows between bytes; the xor then corrects the
    // top bits. For 5 - 7: 0x85 - 0x07 = 0x7e, xor 0x80 gives 0xfe.
    return ((a | high) - (b & ~high)) ^ ((a ^ ~b) & high);
}

// Each byte less the one above it (none above the first row); without alpha
// every pixel's three colour bytes. `out` has room for one byte more.
void filterUp(const uint8_t* row, const uint8_t* above, int width, bool withAlpha, uint8_t* out) {
    if (withAlpha) {
        const int bytes = 4 * width;
        if (!above) {
            std::memcpy(out, row, size_t(bytes));
            return;
        }
        int i = 0;
        for (; i + 8 <= bytes; i += 8) {
            const uint64_t d = subtractBytes(load<uint64_t>(row + i), load<uint64_t>(above + i));
            std::memcpy(out + i, &d, 8);
        }
        for (; i < bytes; ++i) out[i] = uint8_t(row[i] - above[i]);
        return;
    }
    // Four bytes stored for three: the fourth is overwritten by the next pixel's.
    for (int x = 0; x < width; ++x) {
        const uint32_t pixel = load<uint32_t>(row + 4 * x);
        const uint32_t d = above ? subtractBytes(pixel, load<uint32_t>(above + 4 * x)) : pixel;
        // The last pixel spills onto the next row's filter byte, so rows must be filled top to
        // bottom.
        std::memcpy(out + 3 * x, &d, 4);
    }
}

}  // namespace

std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height, int pitch, std::string& error) {
    std::vector<uint8_t> out;
    if (!validPicture(rgba, width, height, pitch, error)) return out;
    const bool withAlpha = !opaque(rgba, width, height, pitch);
    const size_t rowBytes = 1 + size_t(width) * (withAlpha ? 4 : 3);
    // Keeps the buffer size below, spare byte included, from wrapping.
    if (rowBytes > (SIZE_MAX - 1) / size_t(height)) {
        error = "picture too large";
        return out;
    }
    std::vector<uint8_t> rows(rowBytes * size_t(height) + 1);  // room for the last pixel's fourth byte
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(pitch);
        uint8_t* filtered = rows.data() + size_t(y) * rowBytes;
        filtered[0] = kFilterUp;
        // The difference is taken from the unfiltered picture, not from the row just written.
        filterUp(row, y > 0 ? row - pitch : nullptr, width, withAlpha, filtered + 1);
    }

    const std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(libdeflate_alloc_compressor(kFastestLevel));
    if (!compressor) {
        error = "out of memory";
        return out;
    }
    const size_t header = sizeof kSignature + kChunkFrame + 13;
    const size_t filtered = rows.size() - 1;
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filtered);
    out.resize(header + kChunkFrame + bound + kChunkFrame);
    uint8_t* at = out.data();
    for (uint8_t byte : kSignature) *at++ = byte;
    // Skips the length and type, which closeChunk fills in afterwards.
    uint8_t* ihdr = at + 8;
    put32(ihdr, size_t(width));
    put32(ihdr + 4, size_t(height));
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = withAlpha ? kColourRgba : kColourRgb;
    ihdr[10] = ihdr[11] = ihdr[12] = 0;  // deflate, adaptive filters, not interlaced
    at = closeChunk(at, "IHDR", 13);

    // Packed directly behind the space for IDAT's length and type, saving a copy; 0 means it did
    // not fit.
    const size_t packed = libdeflate_zlib_compress(compressor.get(), rows.data(), filtered, at + 8, bound);
    if (packed == 0 || packed > kLargestChunk) {
        error = "picture too large";
        out.clear();
        return out;
    }
    at = closeChunk(at, "IDAT", packed);
    at = closeChunk(at, "IEND", 0);
    // Trims the worst-case allocation to the bytes written.
    out.resize(size_t(at - out.data()));
    return out;
}

#endif

}  // namespace engine
