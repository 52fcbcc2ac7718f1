#include "engine/render/RasterCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/render/Extent.h"

namespace engine {

namespace {

constexpr float kTexelSlack = 1e-3f;  // texels: a frame edge off by a rounding error only
constexpr float kCornerSlack = 1e-2f;  // texels: a parallelogram's fourth corner
constexpr double kUnitSlack = 1e-3;    // texels per point: still drawn one texel to a point
// Pixels: a larger shape not prepared yet (a picture growing or shrinking
// from frame to frame) is drawn nearest, since sampling it smoothly afresh
// every frame costs several frames' drawing; from its second frame in one
// shape it is smooth.
constexpr double kFreshSmoothArea = 64.0 * 64.0;
// Pixels: a picture at least this large is drawn only over its runs of texels
// that show; a smaller one is not worth the look-up.
constexpr double kRunsArea = 64.0 * 64.0;

// A colour as it enters the canvas: red and blue where the canvas's order puts them.
Color4B inOrder(Color4B c, PixelOrder order) { return order == PixelOrder::Bgra ? Color4B{c.b, c.g, c.r, c.a} : c; }

bool same(const Vertex& a, const Vertex& b) { return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.u == b.u && a.v == b.v; }
bool near(float a, float b) { return std::fabs(a - b) <= kCornerSlack; }

// The texels a polygon with these corners may sample.
raster::Box texelBox(const raster::Point* points, int count) {
    const Extent t = extentOf(points, count, [](const raster::Point& p) { return std::pair{p.u, p.v}; });
    raster::Box box{int(std::floor(t.x0 + kTexelSlack)), int(std::floor(t.y0 + kTexelSlack)),
                    int(std::ceil(t.x1 - kTexelSlack)), int(std::ceil(t.y1 - kTexelSlack))};
    box.x1 = std::max(box.x1, box.x0 + 1);
    box.y1 = std::max(box.y1, box.y0 + 1);
    return box;
}

// Whether the software renderer draws the quad with corners a, b (beside a)
// and c (above or below a) as a copy of a rectangle: edges along the axes and
// the picture upright or turned half a turn, not mirrored on one axis.
bool copied(const raster::Point& a, const raster::Point& b, const raster::Point& c) {
    if (a.y != b.y || a.x != c.x || a.v != b.v || a.u != c.u) return false;
    const float across = (b.x - a.x) * (b.u - a.u), down = (c.y - a.y) * (c.v - a.v);
    return (across > 0.f && down > 0.f) || (across < 0.f && down < 0.f);
}

// Whether the triangle of `v` (logical points) maps the picture one texel to a
// point, upright, mirrored or in quarter turns; otherwise it is turned or scaled.
bool oneTexelAPoint(const Vertex* v, float texelsX, float texelsY) {
    const double e1x = double(v[1].pos.x) - v[0].pos.x, e1y = double(v[1].pos.y) - v[0].pos.y;
    const double e2x = double(v[2].pos.x) - v[0].pos.x, e2y = double(v[2].pos.y) - v[0].pos.y;
    const double det = e1x * e2y - e1y * e2x;
    if (det == 0.0) return true;
    const double du1 = (double(v[1].u) - v[0].u) * texelsX, du2 = (double(v[2].u) - v[0].u) * texelsX;
    const double dv1 = (double(v[1].v) - v[0].v) * texelsY, dv2 = (double(v[2].v) - v[0].v) * texelsY;
    const double ux = (du1 * e2y - du2 * e1y) / det, uy = (du2 * e1x - du1 * e2x) / det;
    const double vx = (dv1 * e2y - dv2 * e1y) / det, vy = (dv2 * e1x - dv1 * e2x) / det;
    auto zero = [](double t) { return std::fabs(t) <= kUnitSlack; };
    auto unit = [](double t) { return std::fabs(std::fabs(t) - 1.0) <= kUnitSlack; };
    return (unit(ux) && unit(vy) && zero(uy) && zero(vx)) || (zero(ux) && zero(vy) && unit(uy) && unit(vx));
}

}  // namespace

RasterCanvas::RasterCanvas(int width, int height, PixelOrder order, uint32_t* into)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      scaleX_(float(width_) / kLogicalWidth),
      scaleY_(float(height_) / kLogicalHeight),
      order_(order),
      own_(into ? 0 : size_t(width_) * size_t(height_), 0xff000000u),
      screen_(into ? into : own_.data()),
      clip_{0, 0, width_, height_} {
    if (into) raster::fillPixels(screen_, size_t(width_) * size_t(height_), 0xff000000u);
}

void RasterCanvas::clear(Color4B color) {
    inGroup_ = false;
    prepared_.nextFrame();
    clip_ = {0, 0, width_, height_};
    const Color4B c = inOrder(color, order_);
    clearColour_ = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
    uncleared_.assign(size_t(height_), 1);
    anyUncleared_ = true;
}

void RasterCanvas::settle() const {
    if (!anyUncleared_) return;
    anyUncleared_ = false;
    for (int y = 0; y < height_; ++y)
        if (uncleared_[size_t(y)]) {
            uncleared_[size_t(y)] = 0;
            raster::fillPixels(screen_ + size_t(y) * size_t(width_), size_t(width_), clearColour_);
        }
}

const uint32_t* RasterCanvas::pixels() const {
    settle();
    return screen_;
}

Color4B RasterCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    settle();
    const uint32_t p = screen_[size_t(y) * size_t(width_) + size_t(x)];
    return inOrder({uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)}, order_);
}

raster::Target RasterCanvas::target() {
    if (inGroup_) return {group_.data(), width_, height_, groupUncleared_.data(), 0u, groupCovered_.data()};
    return {screen_, width_, height_, anyUncleared_ ? uncleared_.data() : nullptr, clearColour_};
}

bool RasterCanvas::outside(const raster::Point* points, int count) const {
    const Extent e = extentOf(points, count, [](const raster::Point& p) { return std::pair{p.x, p.y}; });
    // No pixel centre of the clip can be inside.
    return clip_.empty() || e.x1 < float(clip_.x0) + 0.5f || e.x0 > float(clip_.x1) - 0.5f ||
           e.y1 < float(clip_.y0) + 0.5f || e.y0 > float(clip_.y1) - 0.5f;
}

void RasterCanvas::fill(const Vertex* vertices, int count, const Texture* texture, raster::Picture picture,
                        Color4B color) {
    if (color.a == 0 || !vertices || count < 3) return;
    color = inOrder(color, order_);
    count -= count % 3;
    const float texelsX = float(picture.width), texelsY = float(picture.height);
    points_.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        // Whole pixels, cut towards zero, as the software renderer places them.
        points_[size_t(i)] = {std::trunc(v.pos.x * scaleX_), std::trunc((kLogicalHeight - v.pos.y) * scaleY_),
                              v.u * texelsX, v.v * texelsY};
    }
    // A sprite's quad, corners a b c d (bl br tl tr) sent as a b c c b d;
    // turned or scaled by its node, it is sampled smoothly.
    const bool quad = count == 6 && same(vertices[3], vertices[2]) && same(vertices[4], vertices[1]);
    const bool smoothQuad = quad && texture && !oneTexelAPoint(vertices, texelsX, texelsY);
    if (smoothQuad) keepUprightSize(vertices);
    if (outside(points_.data(), count)) return;
    if (texture) {
        const std::vector<uint32_t>& pixels = texture->pixels();  // decoded now if it was not
        if (pixels.empty()) return;
        picture.pixels = pixels.data();
    }
    const raster::Target into = target();
    auto polygon = [&](const raster::Point* corners, int n, bool copied, bool smooth) {
        raster::Point pulled[4];
        if (picture.pixels) {
            picture.texels = texelBox(corners, n);
            const raster::Box& t = picture.texels;
            if (!copied) {
                // The software renderer's triangles map the picture onto one texel
                // less at the far edges; so do these, to look the same.
                for (int i = 0; i < n; ++i) {
                    pulled[i] = corners[i];
                    if (t.x1 - t.x0 > 1 && std::fabs(pulled[i].u - float(t.x1)) < kTexelSlack) pulled[i].u -= 1.f;
                    if (t.y1 - t.y0 > 1 && std::fabs(pulled[i].v - float(t.y1)) < kTexelSlack) pulled[i].v -= 1.f;
                }
                corners = pulled;
            }
            // Turned or scaled pictures keep the same mapping, sampled smoothly.
            if (smooth && fillSmooth(into, corners, n, picture, color)) return;
            if (texture) picture.opaque = texture->isOpaque(t.x0, t.y0, t.x1 - t.x0, t.y1 - t.y0);
            const Extent e = extentOf(corners, n, [](const raster::Point& p) { return std::pair{p.x, p.y}; });
            picture.runs = nullptr;
            if (texture && !picture.opaque && double(e.x1 - e.x0) * double(e.y1 - e.y0) >= kRunsArea)
                picture.runs = runs_.find(picture.pixels, picture.width, picture.height, t);
        }
        raster::fillPolygon(into, clip_, corners, n, picture, color);
    };
    if (quad) {
        const raster::Point &a = points_[0], &b = points_[1], &c = points_[2], &d = points_[5];
        if (b.x + c.x - a.x == d.x && b.y + c.y - a.y == d.y && near(b.u + c.u - a.u, d.u) &&
            near(b.v + c.v - a.v, d.v)) {
            const raster::Point corners[4] = {a, b, d, c};
            polygon(corners, 4, copied(a, b, c), smoothQuad);
            return;
        }
    }
    for (int i = 0; i < count; i += 3)
        polygon(points_.data() + i, 3, false, texture && !oneTexelAPoint(vertices + i, texelsX, texelsY));
}

void RasterCanvas::keepUprightSize(const Vertex* vertices) {
    auto at = [&](int i) {
        return std::pair{vertices[i].pos.x * scaleX_, (kLogicalHeight - vertices[i].pos.y) * scaleY_};
    };
    const auto [ax, ay] = at(0);
    const auto [bx, by] = at(1);
    const auto [cx, cy] = at(2);
    const auto [dx, dy] = at(5);
    // Edges along the axes (upright or in quarter turns, a scaled sprite's
    // tiny turn from rounding aside), and a parallelogram.
    const float across[2] = {std::round(bx - ax), std::round(by - ay)};
    const float down[2] = {std::round(cx - ax), std::round(cy - ay)};
    const bool upright = (across[1] == 0.f && down[0] == 0.f) || (across[0] == 0.f && down[1] == 0.f);
    if (!upright || !near(bx + cx - ax, dx) || !near(by + cy - ay, dy)) return;
    raster::Point& a = points_[0];
    points_[1].x = a.x + across[0], points_[1].y = a.y + across[1];
    points_[2].x = a.x + down[0], points_[2].y = a.y + down[1];
    points_[5].x = a.x + across[0] + down[0], points_[5].y = a.y + across[1] + down[1];
    points_[3].x = points_[2].x, points_[3].y = points_[2].y;
    points_[4].x = points_[1].x, points_[4].y = points_[1].y;
}

bool RasterCanvas::fillSmooth(const raster::Target& into, const raster::Point* corners, int n,
                              const raster::Picture& picture, Color4B color) {
    const raster::RasterRegions::Region region =
        regions_.find(picture.pixels, picture.width, picture.height, picture.texels);
    if (!region.pixels) return false;
    // Texel positions within the copy, whose border is one texel wide.
    const float shiftU = 1.f - float(picture.texels.x0), shiftV = 1.f - float(picture.texels.y0);
    raster::Point shifted[4];
    for (int i = 0; i < n; ++i) shifted[i] = {corners[i].x, corners[i].y, corners[i].u + shiftU, corners[i].v + shiftV};
    raster::Picture copy;
    copy.pixels = region.pixels;
    copy.width = region.width + 2;
    copy.height = region.height + 2;
    copy.smooth = true;
    // Corners in whole pixels (as the canvas places them) make a shape that can be prepared.
    int minX = int(shifted[0].x), minY = int(shifted[0].y), maxX = minX, maxY = minY;
    bool whole = true;
    for (int i = 0; i < n; ++i) {
        whole = whole && std::floor(shifted[i].x) == shifted[i].x && std::floor(shifted[i].y) == shifted[i].y;
        minX = std::min(minX, int(shifted[i].x)), maxX = std::max(maxX, int(shifted[i].x));
        minY = std::min(minY, int(shifted[i].y)), maxY = std::max(maxY, int(shifted[i].y));
    }
    if (whole && preparing_) {
        // The key is these bytes, so none may be padding: with 32-bit pointers
        // (the browser build) a pointer before a 64-bit field would leave four
        // bytes of whatever the stack held, and a shape held still would miss.
        struct Head {
            uint64_t sheet;
            uint64_t fingerprint;
            int32_t sheetWidth, x0, y0, x1, y1, count;
        } head{uint64_t(reinterpret_cast<uintptr_t>(picture.pixels)), region.fingerprint, picture.width,
               picture.texels.x0, picture.texels.y0, picture.texels.x1, picture.texels.y1, n};
        static_assert(std::has_unique_object_representations_v<Head>, "a shape's key has no padding");
        static_assert(sizeof(raster::Point) == 4 * sizeof(float), "nor do its corners");
        shape_.assign(reinterpret_cast<const char*>(&head), sizeof head);
        raster::Point local[4];  // the corners within the prepared image
        for (int i = 0; i < n; ++i) {
            local[i] = {shifted[i].x - float(minX), shifted[i].y - float(minY), shifted[i].u, shifted[i].v};
            shape_.append(reinterpret_cast<const char*>(&local[i]), sizeof local[i]);
        }
        // One reference captured, so the painter fits in std::function without an allocation.
        const struct {
            const raster::Point* corners;
            int n;
            const raster::Picture& copy;
        } job{local, n, copy};
        const raster::Image* image =
            prepared_.find(shape_, maxX - minX, maxY - minY, color, [&job](const raster::Target& t, const raster::Box& rows) {
                raster::fillPolygon(t, rows, job.corners, job.n, job.copy, Color4B{255, 255, 255, 255});
            });
        if (image) {
            raster::drawImage(into, clip_, *image, minX, minY, image->coloured ? Color4B{255, 255, 255, 255} : color);
            return true;
        }
    }
    if (preparing_ && double(maxX - minX) * double(maxY - minY) > kFreshSmoothArea) return false;
    raster::fillPolygon(into, clip_, shifted, n, copy, color);
    return true;
}

void RasterCanvas::drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) {
    raster::Picture picture;
    if (texture) {
        if (texture->width() <= 0 || texture->height() <= 0) return;
        picture.width = texture->width();
        picture.height = texture->height();
    }
    fill(vertices, count, texture, picture, color);
}

void RasterCanvas::fillRect(const Rect& rect, Color4B color) {
    const Vec2 a{rect.minX(), rect.minY()}, b{rect.maxX(), rect.minY()};
    const Vec2 c{rect.minX(), rect.maxY()}, d{rect.maxX(), rect.maxY()};
    const Vertex quad[6] = {{a, 0, 1}, {b, 1, 1}, {c, 0, 0}, {c, 0, 0}, {b, 1, 1}, {d, 1, 0}};
    drawTriangles(nullptr, quad, 6, color);
}

void RasterCanvas::setClip(const Rect& rect) {
    if (rect.size.width <= 0.f || rect.size.height <= 0.f) {
        clip_ = {0, 0, width_, height_};
        return;
    }
    // Rounded as the window rounds its clip; a clip covering no pixel hides everything.
    clip_ = {int(std::lround(rect.minX() * scaleX_)), int(std::lround((kLogicalHeight - rect.maxY()) * scaleY_)),
             int(std::lround(rect.maxX() * scaleX_)), int(std::lround((kLogicalHeight - rect.minY()) * scaleY_))};
    clip_.x0 = std::max(clip_.x0, 0);
    clip_.y0 = std::max(clip_.y0, 0);
    clip_.x1 = std::min(clip_.x1, width_);
    clip_.y1 = std::min(clip_.y1, height_);
}

void RasterCanvas::beginGroup() {
    if (inGroup_) return;  // groups do not nest: the inner one draws straight through
    // Transparent, row by row as drawn on, and not where an opaque picture covers a row (the map).
    group_.resize(size_t(width_) * size_t(height_));
    groupUncleared_.assign(size_t(height_), 1);
    groupCovered_.assign(size_t(height_), 0);
    inGroup_ = true;
}

void RasterCanvas::endGroup(const Vertex* vertices, int count) {
    if (!inGroup_) return;
    inGroup_ = false;
    for (int y = 0; y < height_; ++y)
        if (groupUncleared_[size_t(y)]) raster::fillPixels(group_.data() + size_t(y) * size_t(width_), size_t(width_), 0u);
    raster::Picture picture;
    picture.pixels = group_.data();
    picture.width = width_;
    picture.height = height_;
    // Covered whole by an opaque picture (the map), the group is copied onto
    // the screen; otherwise its colours, already blended with their alpha, are added.
    picture.opaque = std::all_of(groupCovered_.begin(), groupCovered_.end(), [](uint8_t c) { return c != 0; });
    picture.premultiplied = !picture.opaque;
    fill(vertices, count, nullptr, picture, Color4B{255, 255, 255, 255});
}

}  // namespace engine
