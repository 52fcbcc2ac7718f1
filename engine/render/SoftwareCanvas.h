#pragma once
// A Canvas drawing into a picture in memory: screenshots of headless runs,
// and tests that look at pixels. By default the engine's own rasteriser draws
// it (RasterCanvas). SDL's software renderer can draw it instead, through the
// window's drawing routes or with every picture as plain blended triangles:
// the references the pictures are compared with.

#include <memory>
#include <string>

#include "engine/render/Canvas.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class RasterCanvas;
class SdlCanvas;

class SoftwareCanvas : public Canvas {
public:
    enum class Route {
        raster,     // the engine's rasteriser
        sdl,        // SDL's software renderer, through the window's routes
        sdlPlain,   // SDL's software renderer, every picture as blended triangles
    };

    // The picture is `width` x `height` pixels showing the whole 480 x 800 screen.
    explicit SoftwareCanvas(int width = 480, int height = 800, Route route = Route::raster);
    ~SoftwareCanvas() override;
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool valid() const { return raster_ || sdl_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The rasteriser samples every turned or scaled picture smoothly afresh, as
    // a single picture wants; on, it prepares them over the frames as the
    // window does (RasterCanvas::setPreparing), for benches that time play.
    void setPreparing(bool on);
    // The rasteriser's prepared images dropped for room so far (RasterCanvas::preparedEvictions).
    long preparedEvictions() const;
    // Fills the picture (and lifts clip and group).
    void clear(Color4B color = {0, 0, 0, 255});
    // Picture pixel, origin at the top-left corner; transparent black outside.
    Color4B pixel(int x, int y) const;
    bool savePng(const std::string& path);

    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) override;
    void fillRect(const Rect& rect, Color4B color) override;
    void setClip(const Rect& rect) override;
    void beginGroup() override;
    void endGroup(const Vertex* vertices, int count) override;

private:
    Canvas* active() const;
    // The picture's pixels, with SDL's drawing flushed.
    SDL_Surface* surface() const;

    int width_;
    int height_;
    std::unique_ptr<RasterCanvas> raster_;
    SDL_Surface* surface_ = nullptr;  // SDL's picture
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> sdl_;
};

}  // namespace engine
