#include "engine/render/SoftwareCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "engine/render/SdlCanvas.h"

namespace engine {

SoftwareCanvas::SoftwareCanvas(int width, int height)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        std::fprintf(stderr, "skybolt: cannot create an in-memory picture (%s)\n", SDL_GetError());
        return;
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_, false);
    canvas_->setOutputSize(width_, height_);
    canvas_->begin({0, 0, 0, 255});
}

SoftwareCanvas::~SoftwareCanvas() {
    canvas_.reset();  // before its renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareCanvas::clear(Color4B color) {
    if (canvas_) canvas_->begin(color);
}

Color4B SoftwareCanvas::pixel(int x, int y) const {
    if (!canvas_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    canvas_->flush();
    SDL_RenderFlush(renderer_);  // drawing is batched until flushed
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool SoftwareCanvas::savePng(const std::string& path) {
    if (!canvas_) return false;
    canvas_->flush();
    SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        std::fprintf(stderr, "skybolt: cannot save %s (%s)\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

void SoftwareCanvas::setFastRoutes(bool on) {
    if (canvas_) canvas_->setFastRoutes(on);
}

void SoftwareCanvas::drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) {
    if (canvas_) canvas_->drawTriangles(texture, vertices, count, color);
}
void SoftwareCanvas::fillRect(const Rect& rect, Color4B color) {
    if (canvas_) canvas_->fillRect(rect, color);
}
void SoftwareCanvas::setClip(const Rect& rect) {
    if (canvas_) canvas_->setClip(rect);
}
void SoftwareCanvas::beginGroup() {
    if (canvas_) canvas_->beginGroup();
}
void SoftwareCanvas::endGroup(const Vertex* vertices, int count) {
    if (canvas_) canvas_->endGroup(vertices, count);
}

}  // namespace engine
