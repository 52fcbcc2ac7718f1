#pragma once
// The drawing surface of a run: a resizable window or, headless, nothing at
// all. A window draws through SDL's accelerated renderer with vsync where a
// graphics card can be reached; where none can (or the accelerated renderer
// turns out to be a software OpenGL driver) frames are drawn by the engine's
// rasteriser and presented as one picture, through the window system's own
// framebuffer when no OpenGL was loaded (far cheaper there). Logical points
// (480 x 800, origin lower left, y up) are stretched onto the whole surface
// on both axes (exact fit: no borders, aspect not kept), or, letterboxed
// (the desktop and browser hosts), onto the largest centred rectangle of
// their shape (engine/render/Letterbox), black bars around.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/PixelOrder.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Geometry.h"
#include "engine/render/Canvas.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class RasterCanvas;
class SdlCanvas;
class ShmFramebuffer;

class Renderer {
public:
    static constexpr float kLogicalWidth = 480.f;
    static constexpr float kLogicalHeight = 800.f;

    // How a window's frames are drawn. Automatic chooses as described above;
    // Accelerated keeps SDL's renderer whatever it is (tests reach the GPU
    // route through SDL's software one); Rasteriser always draws with the
    // engine's rasteriser.
    enum class Drawing { Automatic, Accelerated, Rasteriser };

    // Null (with a one-line message) when no window can be opened.
    static std::unique_ptr<Renderer> createWindowed(const std::string& title, int width, int height,
                                                    bool fullscreen, Drawing drawing = Drawing::Automatic);
    // No window; frames draw nothing (use screenshot() to see a frame).
    static std::unique_ptr<Renderer> createHeadless();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a frame cleared to black; the canvas is valid until endFrame().
    Canvas& beginFrame();
    void endFrame();  // shows the frame

    // The surface now has this size in surface pixels (window coordinates).
    void onSurfaceResized(int width, int height);
    // The surface was re-created: every GPU copy is gone, pictures are read again.
    void onSurfaceRecreated();
    // The window system lost what the window showed (it was covered, say):
    // the next frame is shown again even if nothing in it changed.
    void onSurfaceExposed() { exposed_ = true; }
    // Surface pixel (origin top-left, y down) to logical point, through the letterbox.
    Vec2 toLogical(float px, float py) const;
    // Leaving full screen gives the window back the size it had before.
    void toggleFullscreen();
    // Keep the picture's shape with black bars where the surface's differs.
    void setLetterbox(bool on) { letterbox_ = on; }
    // Letterboxed, whole-number scales only where at least 1x fits.
    void setIntegerScale(bool on) { integerScale_ = on; }
    // Where the picture goes in the surface's pixels now.
    PixelRect viewport() const;

    bool isHeadless() const { return window_ == nullptr; }
    bool isFullscreen() const { return fullscreen_; }
    int surfaceWidth() const { return width_; }
    int surfaceHeight() const { return height_; }
    uint32_t windowId() const;  // 0 headless
    // Presenting waits for the display's next refresh; when it does not, the
    // caller paces its frames at displayHz().
    bool presentWaitsForDisplay() const { return vsync_; }
    // The window's display refresh rate (60 when unknown).
    int displayHz() const;
    bool drawsWithRasteriser() const { return raster_ != nullptr || direct_; }

    // Draws one frame into a 480 x 800 picture and saves it as PNG; works
    // the same with or without a window.
    static bool screenshot(const std::string& path, const std::function<void(Canvas&)>& draw);

private:
    Renderer();
    void presentToWindowSurface();  // the direct route's frame drawn and shown
    // The direct route's frame draws exactly what the window shows already.
    bool showsRecordedFrame(const void* surface) const;
    // The direct route's memory to draw this frame into: the window's own
    // pixels where they can take the picture as it is, else null (the
    // rasteriser's own, then copied into `surface`).
    uint32_t* windowPixels(SDL_Surface* surface);
    // The rasteriser set to draw a picture of the picture's size into `into` (null: its own).
    void prepareRaster(uint32_t* into);
    void copyIntoSurface(SDL_Surface* surface);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    std::unique_ptr<RasterCanvas> raster_;  // under software OpenGL
    SDL_Texture* frame_ = nullptr;          // the rasteriser's frame on its way to the window
    std::unique_ptr<Canvas> nothing_;       // the headless canvas
    int width_ = 480;
    int height_ = 800;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool letterbox_ = false;
    bool integerScale_ = false;
    PixelRect picture_;  // where this frame's picture goes, in output pixels
    int windowedWidth_ = 0, windowedHeight_ = 0;  // before full screen
    int windowedX_ = 0, windowedY_ = 0;
    bool byHand_ = false;  // full screen without a window manager: a borderless window over the display
    bool direct_ = false;  // the rasteriser draws for the window's own surface, with no SDL renderer
    std::unique_ptr<ShmFramebuffer> shm_;  // that surface through our own X connection, else SDL's
    PixelOrder order_ = PixelOrder::Rgba;  // the window's pixels' and so the pictures'
    uint32_t* rasterInto_ = nullptr;       // where raster_ draws: null for its own pixels
    int outputWidth_ = 0, outputHeight_ = 0;  // this frame's surface, in pixels
    PixelRect barsShown_;                      // the picture the shown bars frame (shared memory)
    int barsWidth_ = 0, barsHeight_ = 0;
    // The direct route records each frame and draws it only when it differs
    // from the one shown (a menu standing still is drawn and shown once).
    FrameRecord record_;
    FrameRecord shown_;
    bool shownValid_ = false;  // shown_ is what the window's surface holds
    const void* shownSurface_ = nullptr;
    PixelRect shownPicture_;
    bool exposed_ = false;
    // How pictures were decoded, and in which order, before this renderer
    // chose (restored when it goes).
    TextureCache::Decoding decodingBefore_;
    PixelOrder orderBefore_;
};

}  // namespace engine
