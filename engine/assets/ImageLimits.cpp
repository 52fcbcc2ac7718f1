#include "engine/assets/ImageLimits.h"

#ifdef SKYBOLT_PICTURE_HEADERS_STB
#include <stb/stb_image.h>
#else
#include <jpeglib.h>
#include "engine/assets/PngMemory.h"
#endif

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/TextExcerpt.h"
#include "engine/services/RegularFile.h"

namespace engine {

namespace {

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

#ifdef SKYBOLT_PICTURE_HEADERS_STB

// The browser build's SDL_image decodes with stb_image: its header reading is stb's.
std::optional<PictureHeader> decoderHeader(PictureFormat format, const unsigned char* bytes, size_t size) {
    int w = 0, h = 0, channels = 0;
    if (size > size_t(INT_MAX) || !stbi_info_from_memory(bytes, int(size), &w, &h, &channels) || w < 0 || h < 0)
        return std::nullopt;
    return PictureHeader{format, uint32_t(w), uint32_t(h)};
}

#else

// libjpeg reports errors by calling error_exit, which must not return.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr, int) {}

std::optional<PictureHeader> jpegHeader(const unsigned char* bytes, size_t size) {
    jpeg_decompress_struct info {};
    JpegError error {};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegQuiet;
    std::optional<PictureHeader> header;
    if (setjmp(error.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
        if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK)
            header = PictureHeader{PictureFormat::Jpeg, info.image_width, info.image_height};
    }
    jpeg_destroy_decompress(&info);
    return header;
}

std::optional<PictureHeader> pngHeader(const unsigned char* bytes, size_t size) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_memory::fail, png_memory::quiet);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    png_memory::Input in{bytes, size};
    std::optional<PictureHeader> header;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &in, png_memory::read);
        png_read_info(png, info);  // the chunks up to the first image data, as the decoder reads them
    }
    // A header chunk the decoder accepted gives the size, also when a later chunk is broken
    // (such a file then fails to decode, but a size over the limit is reported as such).
    if (info && png_get_image_width(png, info) > 0)
        header = PictureHeader{PictureFormat::Png, png_get_image_width(png, info), png_get_image_height(png, info)};
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return header;
}

// Debian's SDL_image decodes with libpng and libjpeg: their header reading is theirs.
std::optional<PictureHeader> decoderHeader(PictureFormat format, const unsigned char* bytes, size_t size) {
    return format == PictureFormat::Png ? pngHeader(bytes, size) : jpegHeader(bytes, size);
}

#endif

}  // namespace

std::optional<PictureHeader> readPictureHeader(const unsigned char* bytes, size_t size) {
    if (size >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0) return decoderHeader(PictureFormat::Png, bytes, size);
    // A JPEG decoder needs only the start-of-image marker: what follows may be anything until the next marker.
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return decoderHeader(PictureFormat::Jpeg, bytes, size);
    return std::nullopt;
}

std::string pictureSizeProblem(const std::string& file, uint32_t width, uint32_t height) {
    if (width <= uint32_t(kMaxPictureSide) && height <= uint32_t(kMaxPictureSide)) return {};
    char message[256];
    std::snprintf(message, sizeof message, "picture %s claims %u x %u pixels, more than the largest allowed %d x %d",
                  excerpt(file).c_str(), unsigned(width), unsigned(height), kMaxPictureSide, kMaxPictureSide);
    return message;
}

std::string pictureBytesProblem(const std::string& file, const unsigned char* bytes, size_t size) {
    const std::optional<PictureHeader> header = readPictureHeader(bytes, size);
    if (!header) return "picture " + excerpt(file) + " is not a PNG or JPEG picture whose header can be read";
    return pictureSizeProblem(file, header->width, header->height);
}

std::string pictureDataProblem(const std::string& file, const unsigned char* bytes, size_t size) {
    if (size < 8 || std::memcmp(bytes, kPngSignature, 8) != 0) return {};  // JPEG markers are read as they come
    for (size_t at = 8; at < size;) {
        if (size - at < 12) break;
        const uint64_t length = uint64_t(bytes[at]) << 24 | uint64_t(bytes[at + 1]) << 16 |
                                uint64_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > size - at - 12) return "picture " + excerpt(file) + " is damaged (a chunk runs past its end)";
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return {};
        at += 12 + size_t(length);
    }
    return "picture " + excerpt(file) + " is damaged (it has no end chunk)";
}

std::string pictureFileSizeProblem(const std::string& file) {
    std::vector<unsigned char> header;
    int err = 0;
    if (readRegularFilePrefix(file, kPictureHeaderBytes, header, err) != FileRead::Read)
        return "cannot read picture " + excerpt(file) + " (" + std::strerror(err) + ")";
    return pictureBytesProblem(file, header.data(), header.size());
}

}  // namespace engine
