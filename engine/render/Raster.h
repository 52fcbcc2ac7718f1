#pragma once
// The software rasteriser behind RasterCanvas: fills a convex polygon (a
// triangle or a sprite's parallelogram) with a picture mapped affinely onto it.
//
// A pixel is drawn when its centre lies inside the polygon; a centre exactly on
// an edge belongs to one side only (the edge's direction decides), so triangles
// sharing an edge cover every pixel once. Edges are exact: corners are snapped
// to 1/256 pixel and tested in integers. The picture is sampled at the pixel
// centre (nearest texel, clamped to the polygon's texel box so neighbouring
// frames of a sheet never bleed in), or smoothly between the four nearest
// texels where the picture asks for it. Colours are 0xAABBGGRR (bytes R, G, B, A).

#include <cstddef>
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine::raster {

// Pixels [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Rows of `width` pixels, top row first. Rows flagged in `uncleared` still
// owe `clearColour`: a row is filled with it when first drawn on, unless an
// opaque copy covers the whole row; the flag is then lowered.
struct Target {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    uint8_t* uncleared = nullptr;
    uint32_t clearColour = 0;
    // If given, rows an opaque copy has covered whole are flagged here: the
    // blends keep such a row opaque whatever is drawn onto it later.
    uint8_t* covered = nullptr;
    // Every pixel transparent and each drawn at most once (a picture being
    // prepared): smooth samples are then stored rather than added.
    bool blank = false;
};

// A corner: position in target pixels (y down), picture position in texels.
struct Point {
    float x = 0.f, y = 0.f;
    float u = 0.f, v = 0.f;
};

// The texels of each row of a picture's texel box whose alpha is not zero:
// row y's runs are the pairs [edges[2i], edges[2i + 1]) of texel columns for
// i in [starts[y - y0], starts[y - y0 + 1]).
struct Runs {
    int y0 = 0;
    const int* starts = nullptr;
    const int* edges = nullptr;
};

// What fills the polygon. No pixels: the colour alone.
struct Picture {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    Box texels;              // the texels the polygon may show
    bool opaque = false;     // every texel of `texels` has alpha 255
    bool premultiplied = false;  // colours already carry their alpha (an off-screen group)
    // Sampled bilinearly: the pixels are premultiplied with a transparent
    // border of one texel (RasterRegions), and `texels` is ignored.
    bool smooth = false;
    // Where `texels` shows anything, if known: a row along the picture's rows
    // is then drawn only where its texels do (straight alpha only).
    const Runs* runs = nullptr;
};

// A premultiplied picture; in row y only [first[y], last[y]) shows anything.
struct Image {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    const int* first = nullptr;
    const int* last = nullptr;
    bool coloured = false;  // the pixels already carry the colour they are drawn with
};

// Sets `count` pixels to `colour`.
void fillPixels(uint32_t* pixels, size_t count, uint32_t colour);
// Copies `count` pixels with red and blue swapped (bytes R, G, B, A become B, G, R, A:
// the usual layout of a window's surface).
void copySwappingRedBlue(uint32_t* to, const uint32_t* from, size_t count);

// Draws the convex polygon `points` (3 or 4 corners, either winding) into the
// pixels of `target` inside `clip`, blended over what is there (source over,
// straight alpha; premultiplied pictures add onto the rest). The picture's
// colours are multiplied by `color` (its alpha is the opacity). The picture is
// mapped by the affine map that takes the first three corners' positions to
// their texel positions; a fourth corner must complete the parallelogram.
void fillPolygon(const Target& target, const Box& clip, const Point* points, int count, const Picture& picture,
                 Color4B color);

// Adds `image` times `color` (its alpha the opacity) onto the pixels of
// `target` inside `clip`, its top-left pixel at (x, y).
void drawImage(const Target& target, const Box& clip, const Image& image, int x, int y, Color4B color);

}  // namespace engine::raster
