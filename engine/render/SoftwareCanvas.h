#pragma once
// A Canvas drawing into a picture in memory (SDL software renderer on a
// surface, so it draws exactly like the window does): screenshots of
// headless runs, and tests that look at pixels.

#include <memory>
#include <string>

#include "engine/render/Canvas.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class SdlCanvas;

class SoftwareCanvas : public Canvas {
public:
    // The picture is `width` x `height` pixels showing the whole 480 x 800 screen.
    explicit SoftwareCanvas(int width = 480, int height = 800);
    ~SoftwareCanvas() override;
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool valid() const { return canvas_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Fills the picture (and lifts clip and group).
    void clear(Color4B color = {0, 0, 0, 255});
    // Picture pixel, origin at the top-left corner; transparent black outside.
    Color4B pixel(int x, int y) const;
    bool savePng(const std::string& path);
    // Off: every picture drawn the plain way (see SdlCanvas), for comparisons.
    void setFastRoutes(bool on);

    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) override;
    void fillRect(const Rect& rect, Color4B color) override;
    void setClip(const Rect& rect) override;
    void beginGroup() override;
    void endGroup(const Vertex* vertices, int count) override;

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

}  // namespace engine
