/*
 * Sends drawing calls to one backend chosen in the constructor, then reads the finished pixels
 * back for single lookups or a PNG. Either raster_ is set, or surface_, renderer_ and sdl_ work
 * together; active() tells them apart by testing the pointers and returns null when SDL setup
 * failed, which turns drawing into a no-op. Reads on the SDL route go through surface(), which
 * flushes first, while the rasteriser's memory is read directly.
 */
#include "engine/render/SoftwareCanvas.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

#include "engine/core/TextExcerpt.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/Raster.h"
#include "engine/render/RasterCanvas.h"
#include "engine/render/SdlCanvas.h"
#include "engine/services/AtomicFile.h"

namespace engine {

SoftwareCanvas::SoftwareCanvas(int width, int height, Route route)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {
    if (route == Route::raster) {
        // The pictures' order, so a screenshot taken in a window draws the very pixels the window's frames do.
        raster_ = std::make_unique<RasterCanvas>(width_, height_, pictureOrder());
        raster_->setPreparing(false);  // one picture: every turned or scaled sprite sampled smoothly now
        return;
    }
    // RGBA32 fixes the order of the bytes in memory, R first on any machine, which pixel() and
    // savePng() rely on.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Covers both failures, as the renderer is tried only once the surface exists. sdl_ then stays
    // null and valid() is false.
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
    // Last, because the renderer draws into this surface.
    if (surface_) SDL_FreeSurface(surface_);
}

Canvas* SoftwareCanvas::active() const {
    if (raster_) return raster_.get();
    return sdl_.get();
}

void SoftwareCanvas::setPreparing(bool on) {
    if (raster_) raster_->setPreparing(on);
}

long SoftwareCanvas::preparedEvictions() const { return raster_ ? raster_->preparedEvictions() : 0; }

void SoftwareCanvas::clear(Color4B color) {
    if (raster_) raster_->clear(color);
    if (sdl_) sdl_->begin(color);
}

SDL_Surface* SoftwareCanvas::surface() const {
    if (!sdl_) return nullptr;
    // SdlCanvas holds its own batch, so it must hand that to the renderer before the renderer's
    // queue is flushed into the surface.
    sdl_->flush();
    SDL_RenderFlush(renderer_);  // drawing is batched until flushed
    return surface_;
}

Color4B SoftwareCanvas::pixel(int x, int y) const {
    if (raster_) return raster_->pixel(x, y);
    SDL_Surface* s = surface();
    if (!s || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Rows lie pitch bytes apart, which can be more than width * 4. With a pitch of 1920, pixel
    // (2, 1) starts at byte 1920 + 8 = 1928.
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool SoftwareCanvas::savePng(const std::string& path) {
    // Both routes hold RGBA bytes in memory order, but for a rasteriser
    // drawing B, G, R, A for a window.
    const uint8_t* pixels = nullptr;
    int pitch = width_ * 4;
    // Declared out here because `pixels` may point into it until encodePng has run.
    std::vector<uint32_t> rgba;
    if (raster_ && raster_->order() == PixelOrder::Bgra) {
        rgba.resize(size_t(width_) * size_t(height_));
        raster::copySwappingRedBlue(rgba.data(), raster_->pixels(), rgba.size());
        pixels = reinterpret_cast<const uint8_t*>(rgba.data());
    } else if (raster_) {
        pixels = reinterpret_cast<const uint8_t*>(raster_->pixels());
    } else if (SDL_Surface* s = surface()) {
        pixels = static_cast<const uint8_t*>(s->pixels);
        pitch = s->pitch;
    }
    std::string error;
    const std::vector<uint8_t> png = encodePng(pixels, width_, height_, pitch, error);
    bool saved = false;
    // When encoding gives nothing, no write is tried and the file at `path` is left alone.
    if (!png.empty()) {
        // Whole or not at all: an old picture under the name stays until the new one is complete.
        int err = 0;
        const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
        saved = AtomicFile::replace(path, bytes, err) != AtomicFile::Result::Failed;
        if (!saved) error = std::strerror(err);
    }
    if (!saved) std::fprintf(stderr, "skybolt: cannot save %s (%s)\n", excerpt(path).c_str(), error.c_str());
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
