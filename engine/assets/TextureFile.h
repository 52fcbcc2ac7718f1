#pragma once
// Reading picture files (PNG, JPEG): the size from the file's header alone,
// or the whole picture as RGBA pixels. Safe on any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ImageLimits.h"
#include "engine/assets/PixelOrder.h"

namespace engine {

struct ImageHeader {
    int width = 0;
    int height = 0;
    PictureFormat format = PictureFormat::Png;
};

// The one place a picture's declared size is read (ImageLimits); every decode
// goes through it first. Null when the file is missing, not a regular file,
// not a PNG or JPEG, or over the limit (the last three said on stderr).
std::optional<ImageHeader> readImageHeader(const std::string& file);

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgba;  // row by row from the top, each pixel's bytes in `order`
    PixelOrder order = PixelOrder::Rgba;
};

// A picture file read whole, in one opening, with the size its header declares.
struct EncodedImage {
    std::string file;  // for messages
    ImageHeader header;
    std::vector<unsigned char> bytes;
};

// Null when the file is missing, too big, or its header is not a picture's.
std::optional<EncodedImage> readImageFile(const std::string& file);

// Null when the file is missing, broken, or not the size its header declares.
std::optional<DecodedImage> decodeImage(const std::string& file, PixelOrder order = PixelOrder::Rgba);
// The same for a file readImageFile() read (its declared size already checked).
std::optional<DecodedImage> decodeImage(const EncodedImage& image, PixelOrder order = PixelOrder::Rgba);

// How many decodes were attempted in this process (to show nothing is decoded twice).
int imageDecodeCount();

}  // namespace engine
