#include "engine/render/Renderer.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/assets/TextureCache.h"
#include "engine/render/GraphicsDevices.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Raster.h"
#include "engine/render/RasterCanvas.h"
#include "engine/render/SdlCanvas.h"
#include "engine/render/ShmFramebuffer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/WindowManager.h"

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

// Whether the accelerated renderer draws through a software OpenGL driver
// (Mesa's llvmpipe, softpipe or swrast, as in a virtual display): every
// blended pixel then costs CPU time there, several times what the engine's
// rasteriser spends on it.
bool softwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned kGlRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast"));
}

// Whether to load OpenGL at all: only where it may run on a graphics card,
// or where whoever started us chose SDL's render driver. A browser has no
// device nodes to look at: it is asked for WebGL, and its answer decides.
bool tryAccelerated(Renderer::Drawing drawing) {
    if (drawing != Renderer::Drawing::Automatic) return drawing == Renderer::Drawing::Accelerated;
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return true;
#ifdef __EMSCRIPTEN__
    return true;
#else
    return graphicsCardReachable() && !softwareOpenGlRequested();
#endif
}

// How pictures are decoded while a window shows them: ahead of their first
// drawing, on the loader thread where the build has one.
TextureCache::Decoding windowDecoding() {
    return TextureCache::kThreadsAvailable ? TextureCache::Decoding::Ahead : TextureCache::Decoding::BetweenFrames;
}

// The order of a window surface's bytes, where it is one of the two the
// rasteriser draws in.
std::optional<PixelOrder> orderOf(const SDL_Surface* surface) {
    switch (surface->format->format) {
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_RGB888: return PixelOrder::Bgra;  // bytes B, G, R, (A)
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_BGR888: return PixelOrder::Rgba;
    default: return std::nullopt;
    }
}

}  // namespace

Renderer::Renderer() : decodingBefore_(TextureCache::shared().decoding()), orderBefore_(pictureOrder()) {}

std::unique_ptr<Renderer> Renderer::createHeadless() {
    std::unique_ptr<Renderer> r(new Renderer());
    r->nothing_ = std::make_unique<NothingCanvas>();
    // Nothing is shown: while this renderer lives, a picture is decoded only
    // when a screenshot draws it.
    TextureCache::shared().setDecoding(TextureCache::Decoding::OnDraw);
    return r;
}

std::unique_ptr<Renderer> Renderer::createWindowed(const std::string& title, int width, int height,
                                                   bool fullscreen, Drawing drawing) {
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
    if (tryAccelerated(drawing))
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->renderer_) {
#ifdef __EMSCRIPTEN__
        // A browser's software framebuffer has the window's size in CSS
        // pixels, not the canvas's: on a high-density screen it would fill
        // only a corner of a high-density canvas.
        SDL_DestroyWindow(r->window_);
        r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width > 0 ? width : 480, height > 0 ? height : 800,
                                      flags & ~Uint32(SDL_WINDOW_ALLOW_HIGHDPI));
        if (!r->window_) {
            std::fprintf(stderr, "skybolt: cannot open a window (%s)\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
#endif
        // Straight into the window system's framebuffer: SDL would otherwise
        // put an OpenGL texture behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifndef __EMSCRIPTEN__
        if (drawing != Drawing::Accelerated) r->shm_ = ShmFramebuffer::create(r->window_);
        SDL_Surface* surface = r->shm_ || drawing == Drawing::Accelerated ? nullptr : SDL_GetWindowSurface(r->window_);
        if (r->shm_ || surface) {
            // The rasteriser draws into the window's own memory in its own byte
            // order; no renderer stands between them.
            r->direct_ = true;
            r->fullscreen_ = fullscreen;
            SDL_GetWindowSize(r->window_, &r->width_, &r->height_);
            TextureCache::shared().setDecoding(windowDecoding());
            r->order_ = r->shm_ ? r->shm_->order() : orderOf(surface).value_or(PixelOrder::Rgba);
            setPictureOrder(r->order_);
            return r;
        }
#endif
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        std::fprintf(stderr, "skybolt: cannot draw in the window (%s)\n", SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r->renderer_, &info);
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // SDL's software renderer claims vsync but presents at once.
    r->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !software;
    r->fullscreen_ = fullscreen;
    r->windowedWidth_ = width;
    r->windowedHeight_ = height;
    SDL_GetWindowSize(r->window_, &r->width_, &r->height_);
    // Pictures loaded for a window are decoded ahead of their first drawing,
    // so that no frame waits for a decode.
    TextureCache::shared().setDecoding(windowDecoding());
    const bool raster = drawing == Drawing::Rasteriser ||
                        (drawing == Drawing::Automatic && (software || softwareOpenGl(r->renderer_)));
    if (raster) {
        r->raster_ = std::make_unique<RasterCanvas>(r->width_, r->height_);
        return r;
    }
    // Pixels go once on the GPU; a lost device reads them again from the files.
    r->canvas_ = std::make_unique<SdlCanvas>(r->renderer_, true, true);
    return r;
}

Renderer::~Renderer() {
    TextureCache::shared().setDecoding(decodingBefore_);
    setPictureOrder(orderBefore_);
    raster_.reset();  // it may draw into the shared memory
    shm_.reset();     // before the window it shows
    canvas_.reset();  // before its renderer: GPU copies see the canvas is gone
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Canvas& Renderer::beginFrame() {
    if (!canvas_ && !raster_ && !direct_) return *nothing_;
    int w = 0, h = 0;
    // Drawing goes by the output's real pixels, which differ from the window
    // size on high-density screens.
    if (shm_) {
        SDL_GetWindowSize(window_, &w, &h);  // X11 windows count in pixels
    } else if (direct_) {
        if (SDL_Surface* s = SDL_GetWindowSurface(window_)) w = s->w, h = s->h;
    } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        w = width_, h = height_;
    }
    if (w <= 0 || h <= 0) w = width_, h = height_;
    outputWidth_ = w, outputHeight_ = h;
    picture_ = letterbox_ ? pictureRect(w, h, integerScale_) : PixelRect{0, 0, w, h};
    w = picture_.width;
    h = picture_.height;
    if (direct_) {
        record_.clear();  // drawn, if it differs from the frame shown, when the frame ends
        return record_;
    }
    if (raster_) {
        if (raster_->width() != w || raster_->height() != h) {
            raster_ = std::make_unique<RasterCanvas>(w, h);
            if (frame_) SDL_DestroyTexture(frame_);
            frame_ = nullptr;
        }
        raster_->clear({0, 0, 0, 255});
        return *raster_;
    }
    canvas_->setOutputSize(w, h);
    // The canvas keeps drawing inside the picture, also after a group's own target.
    canvas_->setOutputOrigin(picture_.x, picture_.y);
    canvas_->begin({0, 0, 0, 255});  // clears the bars too: clearing ignores the viewport
    return *canvas_;
}

void Renderer::endFrame() {
    if (canvas_) canvas_->flush();
    if (direct_) {
        presentToWindowSurface();
        return;
    }
    if (raster_) {
        if (!frame_) {
            frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, raster_->width(),
                                       raster_->height());
            if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        }
        if (frame_) {
            SDL_UpdateTexture(frame_, nullptr, raster_->pixels(), raster_->width() * 4);
            const SDL_Rect picture{picture_.x, picture_.y, picture_.width, picture_.height};
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            if (letterbox_) SDL_RenderClear(renderer_);
            SDL_RenderCopy(renderer_, frame_, nullptr, letterbox_ ? &picture : nullptr);
        }
    }
    if (renderer_) SDL_RenderPresent(renderer_);
    // SDL maps touches into the renderer's viewport as they arrive, between frames:
    // without one they stay relative to the whole window, as the hosts read them.
    if (renderer_ && letterbox_) SDL_RenderSetViewport(renderer_, nullptr);
}

bool Renderer::showsRecordedFrame(const void* surface) const {
    return shownValid_ && surface == shownSurface_ && picture_ == shownPicture_ && record_.looksLike(shown_);
}

uint32_t* Renderer::windowPixels(SDL_Surface* surface) {
    if (shm_) {
        if (uint32_t* pixels = shm_->pixels(picture_.width, picture_.height)) return pixels;
        shm_.reset();  // no shared memory for this size: SDL's surface from the next frame on
        shownValid_ = false;
        return nullptr;
    }
    // SDL's surface, where the picture fills it whole in the order drawn.
    const bool whole = picture_ == PixelRect{0, 0, surface->w, surface->h} && surface->pitch == surface->w * 4;
    return whole && orderOf(surface) == order_ ? static_cast<uint32_t*>(surface->pixels) : nullptr;
}

void Renderer::prepareRaster(uint32_t* into) {
    if (raster_ && raster_->width() == picture_.width && raster_->height() == picture_.height && rasterInto_ == into)
        return;
    raster_ = std::make_unique<RasterCanvas>(picture_.width, picture_.height, order_, into);
    rasterInto_ = into;
}

void Renderer::copyIntoSurface(SDL_Surface* s) {
    const int w = raster_->width(), h = raster_->height();
    const uint32_t* from = raster_->pixels();
    auto* to = static_cast<uint8_t*>(s->pixels) + picture_.y * s->pitch + picture_.x * s->format->BytesPerPixel;
    const std::optional<PixelOrder> order = orderOf(s);
    if (order == order_) {
        for (int y = 0; y < h; ++y) std::memcpy(to + y * s->pitch, from + size_t(y) * size_t(w), size_t(w) * 4);
    } else if (order) {
        for (int y = 0; y < h; ++y)
            raster::copySwappingRedBlue(reinterpret_cast<uint32_t*>(to + y * s->pitch), from + size_t(y) * size_t(w),
                                        size_t(w));
    } else {
        SDL_ConvertPixels(w, h, order_ == PixelOrder::Bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32, from,
                          w * 4, s->format->format, to, s->pitch);
    }
}

void Renderer::presentToWindowSurface() {
    SDL_Surface* s = shm_ ? nullptr : SDL_GetWindowSurface(window_);
    // Resized meanwhile: the next frame has the new size.
    if (!shm_ && (!s || picture_.x + picture_.width > s->w || picture_.y + picture_.height > s->h)) {
        shownValid_ = false;
        return;
    }
    const void* surface = shm_ ? static_cast<const void*>(shm_.get()) : s;
    const bool bars =
        letterbox_ && (exposed_ || barsShown_ != picture_ || barsWidth_ != outputWidth_ || barsHeight_ != outputHeight_);
    if (showsRecordedFrame(surface)) {
        // The window's memory still holds this very frame: show it again only if the window lost it.
        if (exposed_ && shm_) shm_->present(picture_, outputWidth_, outputHeight_, bars);
        else if (exposed_) SDL_UpdateWindowSurface(window_);
        exposed_ = false;
        barsShown_ = picture_, barsWidth_ = outputWidth_, barsHeight_ = outputHeight_;
        return;
    }
    uint32_t* into = windowPixels(s);
    if (!shm_ && !s) return;  // the shared memory just failed: SDL's surface from the next frame
    prepareRaster(into);
    raster_->clear({0, 0, 0, 255});
    record_.drawOnto(*raster_);
    raster_->pixels();  // rows nothing drew on take the clear colour now
    if (shm_) {
        shm_->present(picture_, outputWidth_, outputHeight_, bars);
        barsShown_ = picture_, barsWidth_ = outputWidth_, barsHeight_ = outputHeight_;
    } else {
        if (letterbox_) {
            // Only the bars: the picture's own copy covers the rest.
            const Uint32 black = SDL_MapRGB(s->format, 0, 0, 0);
            for (const PixelRect& r : barsAround(picture_, s->w, s->h).sides) {
                const SDL_Rect bar{r.x, r.y, r.width, r.height};
                if (bar.w > 0 && bar.h > 0) SDL_FillRect(s, &bar, black);
            }
        }
        if (!into) copyIntoSurface(s);
        SDL_UpdateWindowSurface(window_);
    }
    exposed_ = false;
    std::swap(record_, shown_);
    shownValid_ = true;
    shownSurface_ = surface;
    shownPicture_ = picture_;
}

void Renderer::onSurfaceResized(int width, int height) {
    if (width > 0) width_ = width;
    if (height > 0) height_ = height;
    shownValid_ = false;
}

void Renderer::onSurfaceRecreated() {
    shownValid_ = false;
    TextureCache::shared().reloadAll();
    if (frame_) SDL_DestroyTexture(frame_);  // made again for the next frame
    frame_ = nullptr;
}

PixelRect Renderer::viewport() const {
    return letterbox_ ? pictureRect(width_, height_, integerScale_) : PixelRect{0, 0, width_, height_};
}

Vec2 Renderer::toLogical(float px, float py) const {
    const PixelRect v = viewport();
    if (v.width <= 0 || v.height <= 0) return {};
    return {(px - float(v.x)) * kLogicalWidth / float(v.width),
            kLogicalHeight - (py - float(v.y)) * kLogicalHeight / float(v.height)};
}

void Renderer::toggleFullscreen() {
    if (!window_) return;
    const bool want = !fullscreen_;
    if (want) {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        // Without a window manager the window is made to cover the display by
        // hand (the X server moves and sizes it as asked).
        byHand_ = !windowManagerRunning(window_);
    }
    if (byHand_) {
        SDL_Rect display{0, 0, windowedWidth_, windowedHeight_};
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display);
        SDL_SetWindowBordered(window_, want ? SDL_FALSE : SDL_TRUE);
        if (want) {
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        } else {
            SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
            SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        }
    } else {
        if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
        if (!want && windowedWidth_ > 0 && windowedHeight_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    }
    fullscreen_ = want;
    shownValid_ = false;
    SDL_GetWindowSize(window_, &width_, &height_);
}

uint32_t Renderer::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

int Renderer::displayHz() const {
    constexpr int kUsualHz = 60;
    SDL_DisplayMode mode{};
    if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return kUsualHz;
    // Virtual displays report nothing or nonsense; keep to rates real screens have.
    return mode.refresh_rate >= 30 && mode.refresh_rate <= 360 ? mode.refresh_rate : kUsualHz;
}

bool Renderer::screenshot(const std::string& path, const std::function<void(Canvas&)>& draw) {
    SoftwareCanvas canvas;
    if (!canvas.valid()) return false;
    if (draw) draw(canvas);
    return canvas.savePng(path);
}

}  // namespace engine
