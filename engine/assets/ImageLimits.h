#pragma once
// The largest picture the game will decode, checked from the file's header
// before any pixel memory is taken: a small file can claim a huge size.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The largest sheet the asset compiler builds; no picture of ours is bigger.
constexpr int kMaxPictureSide = 2048;

// The size a PNG or JPEG header declares; false for other or unreadable headers.
bool declaredPictureSize(const unsigned char* header, size_t size, uint32_t& width, uint32_t& height);

// Empty when a picture of the declared size may be decoded; otherwise the
// message saying why not.
std::string pictureSizeProblem(const std::string& file, uint32_t width, uint32_t height);

// The same for a file, from its header (declaredPictureSize). Files of other
// formats, missing or too short to tell, are left to the decoder.
std::string pictureFileSizeProblem(const std::string& file);
// The same from the first `size` bytes of `file`, already read.
std::string pictureBytesSizeProblem(const std::string& file, const unsigned char* bytes, size_t size);

// The same as a decision: true (and the message on stderr) when the picture
// whose first bytes these are must not be decoded.
bool refuseOversizedPicture(const std::string& file, const unsigned char* bytes, size_t size);

// How much of a file is read to find its declared size: JPEG headers before
// the frame header are of any length; this much covers ordinary metadata.
constexpr size_t kPictureHeaderBytes = 65536;

}  // namespace engine
