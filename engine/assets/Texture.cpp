#include "engine/assets/Texture.h"

namespace engine {

Texture::Texture(std::string path, int width, int height, std::vector<uint32_t> rgba)
    : path_(std::move(path)), width_(width), height_(height), pixels_(std::move(rgba)) {
    // A size that does not match the pixels would make every reader overrun.
    if (width_ < 0 || height_ < 0 || pixels_.size() != size_t(width_) * size_t(height_)) {
        width_ = height_ = 0;
        pixels_.clear();
    }
}

Texture::~Texture() { invalidateGpu(); }

void Texture::replacePixels(int width, int height, std::vector<uint32_t> rgba) {
    if (width < 0 || height < 0 || rgba.size() != size_t(width) * size_t(height)) return;
    invalidateGpu();  // the GPU copy shows the old pixels
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
}

void Texture::invalidateGpu() {
    if (gpuHandle && gpuRelease) gpuRelease(gpuHandle);
    gpuHandle = nullptr;
    gpuRelease = nullptr;
}

}  // namespace engine
