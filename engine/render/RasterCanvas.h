#pragma once
// A Canvas drawing into pixels in memory with the engine's own rasteriser
// (Raster.h): screenshots and tests that look at pixels. It maps logical
// points like the window does (480 x 800 stretched onto the whole picture,
// y up), drops what lies wholly outside the picture or the clip before its
// texture is touched, and samples a picture drawn one texel to a point
// unfiltered (nearest texel), as the unfiltered software renderer does; a
// picture turned or scaled is sampled smoothly (bilinear), from premultiplied
// copies of its regions kept by the canvas. A sprite's quad is filled as one
// parallelogram; any other mesh triangle by triangle.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/PixelOrder.h"
#include "engine/render/Canvas.h"
#include "engine/render/Raster.h"
#include "engine/render/RasterPrepared.h"
#include "engine/render/RasterRegions.h"
#include "engine/render/RasterRuns.h"

namespace engine {

class RasterCanvas : public Canvas {
public:
    static constexpr float kLogicalWidth = 480.f;
    static constexpr float kLogicalHeight = 800.f;

    // `width` x `height` pixels showing the whole logical screen, black. The
    // pixels' bytes go in `order`, which must be the order of the pictures
    // drawn (pictureOrder()): colours are turned to it as they come in. With
    // `into` the canvas draws into those pixels (width x height, rows one
    // after the other, alive as long as the canvas) rather than its own, so
    // a window's framebuffer needs no copy of the frame.
    RasterCanvas(int width, int height, PixelOrder order = PixelOrder::Rgba, uint32_t* into = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    PixelOrder order() const { return order_; }
    // Rows from the top, each pixel's bytes in order() (alpha last).
    const uint32_t* pixels() const;
    // Fills the picture (each row when first drawn on or read, and not where
    // an opaque picture covers it whole), lifts the clip and leaves an unfinished group.
    void clear(Color4B color);
    // Origin at the top-left corner, as red, green, blue and alpha whatever
    // the order; transparent black outside.
    Color4B pixel(int x, int y) const;

    // Off: every turned or scaled picture is sampled afresh each time it is
    // drawn, never prepared nor drawn nearest for want of time (for tests and
    // benches to compare with).
    void setPreparing(bool on) { preparing_ = on; }
    // Prepared images dropped for room so far.
    long preparedEvictions() const { return prepared_.evictions(); }

    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) override;
    void fillRect(const Rect& rect, Color4B color) override;
    void setClip(const Rect& rect) override;
    void beginGroup() override;
    void endGroup(const Vertex* vertices, int count) override;

private:
    // `picture` null: solid colour. Texel positions are uv times its size.
    void fill(const Vertex* vertices, int count, const Texture* texture, raster::Picture picture, Color4B color);
    // A turned or scaled sprite's quad (its six vertices a b c c b d) along
    // the axes keeps its size in pixels wherever it stands: its first corner
    // cut to a whole pixel, the others its rounded extent away. Cut one by
    // one, its corners would make it a pixel wider or taller in some places
    // than in others, a new shape to prepare in almost every frame of its moving.
    void keepUprightSize(const Vertex* vertices);
    // The polygon `corners` drawn smoothly from the premultiplied copy of its
    // texels; false when it is to be drawn nearest after all.
    bool fillSmooth(const raster::Target& into, const raster::Point* corners, int n, const raster::Picture& picture,
                    Color4B color);
    raster::Target target();
    bool outside(const raster::Point* points, int count) const;

    int width_;
    int height_;
    float scaleX_;
    float scaleY_;
    void settle() const;  // every row cleared that still owes it

    PixelOrder order_;
    std::vector<uint32_t> own_;  // the pixels, unless drawn into the caller's
    uint32_t* screen_;
    mutable std::vector<uint8_t> uncleared_;  // rows still owed the clear colour
    mutable bool anyUncleared_ = false;
    uint32_t clearColour_ = 0;
    std::vector<uint32_t> group_;  // the off-screen picture, once a group was drawn
    std::vector<uint8_t> groupUncleared_;  // its rows still owed transparent black
    std::vector<uint8_t> groupCovered_;  // its rows an opaque picture covered whole
    bool inGroup_ = false;
    raster::Box clip_;  // the whole picture when nothing is clipped
    std::vector<raster::Point> points_;
    raster::RasterRegions regions_{size_t(4) << 20};
    raster::RasterPrepared prepared_{size_t(4) << 20, size_t(2) << 20};
    raster::RasterRuns runs_{size_t(2) << 20};
    std::string shape_;  // the key of a prepared picture, reused
    bool preparing_ = true;
};

}  // namespace engine
