#pragma once
// A picture: its size, its pixels while they are needed (in the pictures'
// order, engine/assets/PixelOrder), and the GPU copy the renderer made of it
// (`gpuHandle`).
//
// A picture read from a file knows its size from the file's header; its pixels
// are decoded on first need and may be released again (once on the GPU), since
// they can always be read back from the file. A picture made in memory keeps
// its pixels for its whole life. Which pixels are fully opaque is remembered
// (one bit each) even after the pixels go, so drawing can skip blending.
// Game thread only, once handed over by the loader.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/TextureFile.h"

namespace engine {

class DecodeJob;

class Texture {
public:
    // A picture made in memory, from RGBA pixels.
    Texture(std::string path, int width, int height, std::vector<uint32_t> rgba);
    // A picture in `file` whose header declared this size; nothing decoded yet.
    Texture(std::string path, std::string file, int width, int height);
    // A picture in `file`, already decoded (by the loader thread).
    Texture(std::string path, std::string file, DecodedImage image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels row by row from the top, each pixel's bytes in the pictures'
    // order of now (pictureOrder(): R, G, B, A unless a window asked for B, G,
    // R, A; turned in place if they were in the other); decoded from the file
    // when not in memory. Empty when the file no longer decodes to the declared size.
    const std::vector<uint32_t>& pixels() const;
    bool hasPixels() const { return !pixels_.empty(); }
    void replacePixels(int width, int height, std::vector<uint32_t> rgba);  // RGBA, as made in memory
    // The pixels are being decoded ahead by `job`; the first need takes them from it.
    void decodeAhead(std::shared_ptr<DecodeJob> job) { ahead_ = std::move(job); }
    // Frees the pixels if they can be read again from the file.
    void releasePixels();
    // The file may have changed: read its size again and decode on next need.
    // False (nothing changed) when the file cannot be read.
    bool reloadFromFile();
    // Whether every pixel of the rectangle (texture pixels, top-left origin) is
    // fully opaque. False until the pixels have been seen once.
    bool isOpaque(int x, int y, int w, int h) const;
    // How many bytes the pixels take now.
    size_t pixelBytes() const { return pixels_.size() * sizeof(uint32_t); }

    // Owned by the renderer: an opaque GPU object and the function that frees it.
    void* gpuHandle = nullptr;
    void (*gpuRelease)(void*) = nullptr;
    void invalidateGpu();

private:
    void setPixels(int width, int height, std::vector<uint32_t> pixels, PixelOrder order) const;

    std::string path_;
    std::string file_;
    // Decoding on demand fills these from a const reader.
    mutable int width_ = 0;
    mutable int height_ = 0;
    mutable std::vector<uint32_t> pixels_;
    mutable PixelOrder order_ = PixelOrder::Rgba;  // of pixels_
    mutable bool decodeFailed_ = false;
    mutable std::shared_ptr<DecodeJob> ahead_;
    // One bit per pixel, rows of `maskWords_` words; empty with `allOpaque_`
    // or before the pixels were seen.
    mutable std::vector<uint64_t> opaqueMask_;
    mutable int maskWords_ = 0;
    mutable bool maskKnown_ = false;
    mutable bool allOpaque_ = false;
    mutable std::unordered_map<uint64_t, bool> opaqueRegions_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
