#pragma once
// The pictures the game will decode: PNG and JPEG only, no larger than the
// largest sheet, checked from the file's header before any pixel memory is
// taken (a small file can claim a huge size). The header is read by the very
// library that decodes the picture under SDL_image (libpng and libjpeg on
// Debian, stb_image in the browser build), so the size checked is the size
// the decoder will allocate.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The largest sheet the asset compiler builds; no picture of ours is bigger.
constexpr int kMaxPictureSide = 2048;

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The format and size as the decoder reads them from the first `size` bytes;
// null for any other format, or a header the decoder cannot read.
std::optional<PictureHeader> readPictureHeader(const unsigned char* bytes, size_t size);

// Empty when a picture of the declared size may be decoded; otherwise the
// message saying why not.
std::string pictureSizeProblem(const std::string& file, uint32_t width, uint32_t height);

// Empty when the bytes (the start of `file`) are a PNG or JPEG header within
// the limit; otherwise why the picture must not be decoded.
std::string pictureBytesProblem(const std::string& file, const unsigned char* bytes, size_t size);
// The same for a file on disk (only a regular file is read).
std::string pictureFileSizeProblem(const std::string& file);

// Empty when the whole file's structure can be handed to the decoder: every
// PNG chunk up to the end chunk lies inside the file (libpng would otherwise
// skip a chunk that claims gigabytes a few bytes at a time). Otherwise why not.
std::string pictureDataProblem(const std::string& file, const unsigned char* bytes, size_t size);

// How much of a file is read to find its declared size: JPEG headers before
// the frame header are of any length; this much covers ordinary metadata.
constexpr size_t kPictureHeaderBytes = 65536;

}  // namespace engine
