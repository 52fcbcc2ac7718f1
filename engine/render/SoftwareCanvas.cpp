#include "engine/render/SoftwareCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "engine/core/TextExcerpt.h"
#include "engine/render/RasterCanvas.h"
#include "engine/render/SdlCanvas.h"
#include "engine/services/AtomicFile.h"

namespace engine {

namespace {

// An SDL stream into a growing string, so that the encoded picture can be
// written through AtomicFile.
struct MemoryOut {
    std::string bytes;
    size_t at = 0;
};

size_t memoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    const size_t n = size * count;
    if (out->at + n > out->bytes.size()) out->bytes.resize(out->at + n);
    std::memcpy(out->bytes.data() + out->at, data, n);
    out->at += n;
    return count;
}

Sint64 memorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* out = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(out->at) : Sint64(out->bytes.size());
    if (base + offset < 0) return -1;
    out->at = size_t(base + offset);
    return Sint64(out->at);
}

Sint64 memorySize(SDL_RWops* rw) { return Sint64(static_cast<MemoryOut*>(rw->hidden.unknown.data1)->bytes.size()); }

int memoryClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(int width, int height, Route route)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {
    if (route == Route::raster) {
        raster_ = std::make_unique<RasterCanvas>(width_, height_);
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        std::fprintf(stderr, "skybolt: cannot create an in-memory picture (%s)\n", SDL_GetError());
        return;
    }
    sdl_ = std::make_unique<SdlCanvas>(renderer_, false);
    sdl_->setFastRoutes(route == Route::sdl);
    sdl_->setOutputSize(width_, height_);
    sdl_->begin({0, 0, 0, 255});
}

SoftwareCanvas::~SoftwareCanvas() {
    sdl_.reset();  // before its renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Canvas* SoftwareCanvas::active() const {
    if (raster_) return raster_.get();
    return sdl_.get();
}

void SoftwareCanvas::clear(Color4B color) {
    if (raster_) raster_->clear(color);
    if (sdl_) sdl_->begin(color);
}

SDL_Surface* SoftwareCanvas::surface() const {
    if (!sdl_) return nullptr;
    sdl_->flush();
    SDL_RenderFlush(renderer_);  // drawing is batched until flushed
    return surface_;
}

Color4B SoftwareCanvas::pixel(int x, int y) const {
    if (raster_) return raster_->pixel(x, y);
    SDL_Surface* s = surface();
    if (!s || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool SoftwareCanvas::savePng(const std::string& path) {
    SDL_Surface* s = nullptr;
    if (raster_) {
        // The rasteriser's pixels are already in the surface's byte order.
        s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(raster_->pixels()), width_, height_, 32,
                                               width_ * 4, SDL_PIXELFORMAT_RGBA32);
    } else {
        s = surface();
    }
    if (!s) return false;
    MemoryOut png;
    SDL_RWops* rw = SDL_AllocRW();
    bool saved = rw != nullptr;
    if (rw) {
        rw->hidden.unknown.data1 = &png;
        rw->write = memoryWrite;
        rw->seek = memorySeek;
        rw->size = memorySize;
        rw->close = memoryClose;
        saved = IMG_SavePNG_RW(s, rw, 1) == 0;
        if (!saved) std::fprintf(stderr, "skybolt: cannot encode %s (%s)\n", excerpt(path).c_str(), IMG_GetError());
    }
    if (raster_) SDL_FreeSurface(s);
    int err = 0;
    if (saved && AtomicFile::replace(path, png.bytes, err) == AtomicFile::Result::Failed) {
        std::fprintf(stderr, "skybolt: cannot save %s (%s)\n", excerpt(path).c_str(), std::strerror(err));
        saved = false;
    }
    return saved;
}

void SoftwareCanvas::drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) {
    if (Canvas* c = active()) c->drawTriangles(texture, vertices, count, color);
}
void SoftwareCanvas::fillRect(const Rect& rect, Color4B color) {
    if (Canvas* c = active()) c->fillRect(rect, color);
}
void SoftwareCanvas::setClip(const Rect& rect) {
    if (Canvas* c = active()) c->setClip(rect);
}
void SoftwareCanvas::beginGroup() {
    if (Canvas* c = active()) c->beginGroup();
}
void SoftwareCanvas::endGroup(const Vertex* vertices, int count) {
    if (Canvas* c = active()) c->endGroup(vertices, count);
}

}  // namespace engine
