#pragma once
// A picture held in memory as RGBA pixels. The renderer uploads it to the GPU
// lazily and keeps the GPU copy in `gpuHandle`; dropping the GPU copy (surface
// re-created) only needs `invalidateGpu()`, the pixels stay.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(std::string path, int width, int height, std::vector<uint32_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& path() const { return path_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels row by row from the top, each 0xAABBGGRR in memory order R,G,B,A.
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    void replacePixels(int width, int height, std::vector<uint32_t> rgba);

    // Owned by the renderer: an opaque GPU object and the function that frees it.
    void* gpuHandle = nullptr;
    void (*gpuRelease)(void*) = nullptr;
    void invalidateGpu();

private:
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
