#include "engine/assets/TextureFile.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "engine/assets/ImageLimits.h"
#include "engine/assets/PictureDecoder.h"
#include "engine/core/TextExcerpt.h"
#include "engine/services/RegularFile.h"

namespace engine {

namespace {

// No picture file of ours comes near this; a bigger one is not read into memory.
constexpr size_t kMaxPictureFileBytes = size_t(64) << 20;

std::atomic<int> g_decodes{0};

// The whole file (prefix false) or its first kPictureHeaderBytes; false
// (with a message unless it is missing) when it cannot be read.
bool readBytes(const std::string& file, bool prefix, std::vector<unsigned char>& out) {
    int err = 0;
    const FileRead read = prefix ? readRegularFilePrefix(file, kPictureHeaderBytes, out, err)
                                 : readRegularFile(file, kMaxPictureFileBytes, out, err);
    if (read == FileRead::Read) return true;
    if (read != FileRead::Missing)
        std::fprintf(stderr, "skybolt: cannot read picture %s (%s)\n", excerpt(file).c_str(), std::strerror(err));
    return false;
}

// The format and size the decoder reads from the bytes' header, the limit checked.
std::optional<PictureHeader> headerOf(const std::string& file, const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return std::nullopt;
    const std::optional<PictureHeader> header = readPictureHeader(bytes.data(), bytes.size());
    const std::string why = header ? pictureSizeProblem(file, header->width, header->height)
                                   : pictureBytesProblem(file, bytes.data(), bytes.size());
    if (!why.empty()) {
        std::fprintf(stderr, "skybolt: %s\n", why.c_str());
        return std::nullopt;
    }
    if (header->width == 0 || header->height == 0) return std::nullopt;
    return header;
}

}  // namespace

std::optional<ImageHeader> readImageHeader(const std::string& file) {
    std::vector<unsigned char> bytes;
    if (file.empty() || !readBytes(file, true, bytes)) return std::nullopt;
    const std::optional<PictureHeader> header = headerOf(file, bytes);
    if (!header) return std::nullopt;
    return ImageHeader{int(header->width), int(header->height), header->format};
}

int imageDecodeCount() { return g_decodes.load(); }

std::optional<EncodedImage> readImageFile(const std::string& file) {
    std::optional<EncodedImage> image{EncodedImage{file, {}, {}}};
    if (file.empty() || !readBytes(file, false, image->bytes)) return std::nullopt;
    const std::optional<PictureHeader> header = headerOf(file, image->bytes);
    if (!header) return std::nullopt;
    image->header = ImageHeader{int(header->width), int(header->height), header->format};
    return image;
}

std::optional<DecodedImage> decodeImage(const std::string& file, PixelOrder order) {
    std::optional<EncodedImage> image = readImageFile(file);
    if (!image) {
        g_decodes.fetch_add(1);  // an attempt all the same
        return std::nullopt;
    }
    return decodeImage(*image, order);
}

std::optional<DecodedImage> decodeImage(const EncodedImage& image, PixelOrder order) {
    g_decodes.fetch_add(1);
    const ImageHeader& header = image.header;
    const std::vector<unsigned char>& bytes = image.bytes;
    if (const std::string why = pictureDataProblem(image.file, bytes.data(), bytes.size()); !why.empty()) {
        std::fprintf(stderr, "skybolt: %s\n", why.c_str());
        return std::nullopt;
    }
    // Only the decoder of the format the header was read as: no other format is ever decoded.
    std::optional<DecodedImage> out{DecodedImage{header.width, header.height, {}, order}};
    if (!decodePicture(image, out->rgba, order)) return std::nullopt;
    return out;
}

}  // namespace engine
