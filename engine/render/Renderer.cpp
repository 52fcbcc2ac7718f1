#include "engine/render/Renderer.h"

#include <SDL.h>

#include <cstdio>

#include "engine/assets/TextureCache.h"
#include "engine/render/SdlCanvas.h"
#include "engine/render/SoftwareCanvas.h"

namespace engine {

namespace {

// Headless frames: everything is accepted and nothing is drawn.
class NothingCanvas : public Canvas {
public:
    void drawTriangles(const Texture*, const Vertex*, int, Color4B) override {}
    void fillRect(const Rect&, Color4B) override {}
    void setClip(const Rect&) override {}
    void beginGroup() override {}
    void endGroup(const Vertex*, int) override {}
};

}  // namespace

Renderer::Renderer() = default;

std::unique_ptr<Renderer> Renderer::createHeadless() {
    std::unique_ptr<Renderer> r(new Renderer());
    r->nothing_ = std::make_unique<NothingCanvas>();
    // Nothing is shown: while this renderer lives, a picture is decoded only
    // when a screenshot draws it.
    r->decodeOnDemand_ = true;
    TextureCache::shared().setDecodeOnDemand(true);
    return r;
}

std::unique_ptr<Renderer> Renderer::createWindowed(const std::string& title, int width, int height,
                                                   bool fullscreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "skybolt: cannot start video (%s)\n", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->nothing_ = std::make_unique<NothingCanvas>();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width > 0 ? width : 480,
                                  height > 0 ? height : 800, flags);
    if (!r->window_) {
        std::fprintf(stderr, "skybolt: cannot open a window (%s)\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        std::fprintf(stderr, "skybolt: cannot draw in the window (%s)\n", SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    r->fullscreen_ = fullscreen;
    SDL_GetWindowSize(r->window_, &r->width_, &r->height_);
    // Pixels go once on the GPU; a lost device reads them again from the files.
    r->canvas_ = std::make_unique<SdlCanvas>(r->renderer_, true, true);
    return r;
}

Renderer::~Renderer() {
    if (decodeOnDemand_) TextureCache::shared().setDecodeOnDemand(false);
    canvas_.reset();  // before its renderer: GPU copies see the canvas is gone
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Canvas& Renderer::beginFrame() {
    if (!canvas_) return *nothing_;
    int w = 0, h = 0;
    // Drawing goes by the output's real pixels, which differ from the window
    // size on high-density screens.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = width_, h = height_;
    canvas_->setOutputSize(w, h);
    canvas_->begin({0, 0, 0, 255});
    return *canvas_;
}

void Renderer::endFrame() {
    if (canvas_) canvas_->flush();
    if (renderer_) SDL_RenderPresent(renderer_);
}

void Renderer::onSurfaceResized(int width, int height) {
    if (width > 0) width_ = width;
    if (height > 0) height_ = height;
}

void Renderer::onSurfaceRecreated() { TextureCache::shared().reloadAll(); }

Vec2 Renderer::toLogical(int px, int py) const {
    return {float(px) * kLogicalWidth / float(width_), kLogicalHeight - float(py) * kLogicalHeight / float(height_)};
}

void Renderer::toggleFullscreen() {
    if (!window_) return;
    bool want = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = want;
    SDL_GetWindowSize(window_, &width_, &height_);
}

uint32_t Renderer::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

bool Renderer::screenshot(const std::string& path, const std::function<void(Canvas&)>& draw) {
    SoftwareCanvas canvas;
    if (!canvas.valid()) return false;
    if (draw) draw(canvas);
    return canvas.savePng(path);
}

}  // namespace engine
