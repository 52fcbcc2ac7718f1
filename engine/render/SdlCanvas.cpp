/*
 * Draws triangles, rectangles and off-screen groups through an SDL renderer, turning points with y
 * up into output pixels with y down. A textured draw gets its SDL copy from upload(), goes out as
 * one rectangle copy when drawAsCopy() can express it, and otherwise joins a batch of triangles
 * sharing one texture and blend mode. The batch is state shared by nearly all the methods:
 * whatever changes the target, the clip or the order of drawing has to call flush() first, or
 * waiting triangles land in the wrong place. A frame starts with begin(), and beginGroup() is
 * paired with endGroup().
 */
#include "engine/render/SdlCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/render/Extent.h"

namespace engine {

namespace {

// What Texture::gpuHandle points to for a copy made by an SdlCanvas.
struct GpuCopy {
    SDL_Texture* texture;
    // Shared with the canvas that made the copy: true until that canvas is destroyed. Holding it
    // here keeps the flag readable after the canvas has gone.
    std::shared_ptr<bool> alive;
};

// Stored in Texture::gpuRelease, so a picture may outlive the canvas. The record itself is deleted
// in either case.
void releaseGpuCopy(void* handle) {
    auto* copy = static_cast<GpuCopy*>(handle);
    // SDL frees a renderer's textures with the renderer: only free it while
    // the canvas (and so its renderer) still exists.
    if (*copy->alive) SDL_DestroyTexture(copy->texture);
    delete copy;
}

constexpr float kAxisTolerance = 1e-3f;  // points: turned by a rounding error only
constexpr float kTexelTolerance = 1e-3f;

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }
bool same(const Vertex& a, const Vertex& b) { return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.u == b.u && a.v == b.v; }

// A texture coordinate that falls on a texel edge, as that edge.
bool texel(float coordinate, int size, int& edge) {
    // For a size of 64, 0.25 gives 16 and is accepted; 0.26 gives 16.64, which rounds to 17 and is
    // refused, being 0.36 away.
    const float at = coordinate * float(size);
    edge = int(std::lround(at));
    return near(at, float(edge), kTexelTolerance);
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, bool smooth, bool releasePixels)
    : renderer_(renderer), smooth_(smooth), releasePixels_(releasePixels), alive_(std::make_shared<bool>(true)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Has to run while the SDL renderer still exists: the group texture is destroyed here, and
// clearing the flag stops later releases from touching textures that go with the renderer.
SdlCanvas::~SdlCanvas() {
    if (group_) SDL_DestroyTexture(group_);
    *alive_ = false;
}

void SdlCanvas::setOutputSize(int width, int height) {
    flush();
    // At least one pixel each way, so the scales are never zero and a group texture can have a
    // valid size.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void SdlCanvas::begin(Color4B color) {
    batch_.clear();  // a frame left unfinished is dropped
    // The dropped frame may have stopped inside a group; without this the new one would be drawn
    // into the group's texture.
    if (groupDrawing_) SDL_SetRenderTarget(renderer_, nullptr);
    inGroup_ = groupDrawing_ = false;
    clipped_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderClear(renderer_);  // the bars too
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    applyViewport();
}

// With an origin other than 0, 0 SDL shifts all drawing by it and cuts it to the picture's size,
// so the vertex code need not know about the bars.
void SdlCanvas::applyViewport() {
    if (originX_ == 0 && originY_ == 0) {
        SDL_RenderSetViewport(renderer_, nullptr);
        return;
    }
    const SDL_Rect view{originX_, originY_, width_, height_};
    SDL_RenderSetViewport(renderer_, &view);
}

SDL_Texture* SdlCanvas::upload(const Texture& source) {
    // The renderer owns the GPU fields of every Texture it draws.
    Texture& texture = const_cast<Texture&>(source);
    // The release function tells who made the handle; only then may it be read as a GpuCopy.
    if (texture.gpuHandle && texture.gpuRelease == releaseGpuCopy) {
        auto* copy = static_cast<GpuCopy*>(texture.gpuHandle);
        // Compares which flag it is, not its value. The copy keeps its flag allocated, so a later
        // canvas cannot get the same address and be mistaken for this one.
        if (copy->alive == alive_) return copy->texture;
    }
    texture.invalidateGpu();  // made by another canvas, or none yet
    if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
    const std::vector<uint32_t>& pixels = texture.pixels();  // decoded now if it was not
    if (pixels.empty()) return nullptr;
    // The format must follow the byte order the pictures are decoded in, or red and blue change
    // places.
    const Uint32 format = pictureOrder() == PixelOrder::Bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, texture.width(), texture.height());
    if (!t) {
        std::fprintf(stderr, "skybolt: cannot upload picture %s (%s)\n", texture.path().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, pixels.data(), texture.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    texture.gpuHandle = new GpuCopy{t, alive_};
    texture.gpuRelease = releaseGpuCopy;
    // Only after SDL has taken the pixels, since `pixels` refers to the texture's own storage.
    if (releasePixels_) texture.releasePixels();
    return t;
}

void SdlCanvas::flush() {
    if (batch_.empty()) return;
    // The blend mode belongs to the texture and drawAsCopy() changes it too, so it is set again
    // just before sending. Without a texture the renderer's draw blend mode counts, which begin()
    // and beginGroup() leave at BLEND.
    if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, SDL_BlendMode(batchBlend_));
    SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), int(batch_.size()), nullptr, 0);
    batch_.clear();
}

// Appends whole triangles, already scaled to pixels, to the batch. A change of texture or blend
// mode sends the earlier ones first, which keeps the painting order.
void SdlCanvas::collect(SDL_Texture* texture, int blend, const Vertex* vertices, int count, Color4B color) {
    if (!vertices || count < 3) return;
    // Leftover vertices are dropped: 8 become 6.
    count -= count % 3;
    if (!batch_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    const float sx = float(width_) / kLogicalWidth;
    const float sy = float(height_) / kLogicalHeight;
    const SDL_Color c{color.r, color.g, color.b, color.a};
    for (int i = 0; i < count; ++i) {
        SDL_Vertex v;
        v.position.x = vertices[i].pos.x * sx;
        // On a surface 1600 pixels high a point at y 200 lands on row (800 - 200) * 2 = 1200.
        v.position.y = (kLogicalHeight - vertices[i].pos.y) * sy;
        v.color = c;
        v.tex_coord.x = vertices[i].u;
        v.tex_coord.y = vertices[i].v;
        batch_.push_back(v);
    }
    if (!fast_) flush();
}

// Compares bounding boxes, so it can miss a slanted triangle that is out of view but does not
// reject a visible one. Touching an edge counts as inside.
bool SdlCanvas::outside(const Vertex* vertices, int count) const {
    if (!vertices || count < 3) return true;
    const Extent e = extentOf(vertices, count, [](const Vertex& v) { return std::pair{v.pos.x, v.pos.y}; });
    float left = 0.f, bottom = 0.f, right = kLogicalWidth, top = kLogicalHeight;
    if (clipped_) {
        left = std::max(left, clip_.minX());
        bottom = std::max(bottom, clip_.minY());
        right = std::min(right, clip_.maxX());
        top = std::min(top, clip_.maxY());
    }
    return e.x1 < left || e.x0 > right || e.y1 < bottom || e.y0 > top;
}

// False also when the region's edges fall between texels; the caller then merely keeps blending.
bool SdlCanvas::regionOpaque(const Texture& texture, const Vertex* vertices, int count) const {
    const Extent t = extentOf(vertices, count, [](const Vertex& v) { return std::pair{v.u, v.v}; });
    int x0, x1, y0, y1;
    if (!texel(t.x0, texture.width(), x0) || !texel(t.x1, texture.width(), x1) || !texel(t.y0, texture.height(), y0) ||
        !texel(t.y1, texture.height(), y1))
        return false;
    return texture.isOpaque(x0, y0, x1 - x0, y1 - y0);
}

// True means the quad is dealt with, even if nothing was visible. False means nothing was sent and
// no state changed, so the caller can still draw it as triangles.
bool SdlCanvas::drawAsCopy(const Texture& texture, SDL_Texture* t, const Vertex* vertices, int count, Color4B color) {
    // A sprite's quad: corners a b c d (bl br tl tr) sent as a b c c b d.
    if (count != 6 || !same(vertices[3], vertices[2]) || !same(vertices[4], vertices[1])) return false;
    const Vertex &a = vertices[0], &b = vertices[1], &c = vertices[2], &d = vertices[5];
    if (a.u != c.u || b.u != d.u || a.v != b.v || c.v != d.v) return false;  // texture rectangle turned
    int ua, ub, va, vc;
    if (!texel(a.u, texture.width(), ua) || !texel(b.u, texture.width(), ub) || !texel(a.v, texture.height(), va) ||
        !texel(c.v, texture.height(), vc) || ua == ub || va == vc)
        return false;
    const float sx = float(width_) / kLogicalWidth;
    const float sy = float(height_) / kLogicalHeight;
    auto screen = [&](const Vertex& p) { return Vec2{p.pos.x * sx, (kLogicalHeight - p.pos.y) * sy}; };
    const Vec2 pa = screen(a), pb = screen(b), pc = screen(c), pd = screen(d);
    if (!near(pb.x - pa.x, pd.x - pc.x, kAxisTolerance) || !near(pb.y - pa.y, pd.y - pc.y, kAxisTolerance))
        return false;  // not a parallelogram
    // Screen directions of the picture's left-to-right and top-to-bottom edges.
    const Vec2 across = ua < ub ? Vec2{pb.x - pa.x, pb.y - pa.y} : Vec2{pa.x - pb.x, pa.y - pb.y};
    const Vec2 down = va < vc ? Vec2{pc.x - pa.x, pc.y - pa.y} : Vec2{pa.x - pc.x, pa.y - pc.y};
    const float w = std::hypot(across.x, across.y), h = std::hypot(down.x, down.y);
    if (w <= 0.f || h <= 0.f) return true;  // nothing to see
    // The dot product is zero for perpendicular edges; the allowance grows with size, being 0.15
    // for 100 x 50.
    if (std::fabs(across.x * down.x + across.y * down.y) > kAxisTolerance * (w + h)) return false;  // skewed
    // Turned clockwise on the screen by `angle`; mirrored when "down" points up after the turn.
    double angle = std::atan2(double(across.y), double(across.x)) * 180.0 / 3.14159265358979323846;
    // Turning `across` a quarter clockwise gives (-y, x), where an unmirrored picture's `down`
    // points. A negative product means it points the other way.
    bool mirrored = (-across.y * down.x + across.x * down.y) < 0.f;
    // Quarter turns only: the renderer's rotation at other angles samples the
    // picture differently from triangles (thinner edges).
    const bool level = near(across.y, 0.f, kAxisTolerance), sideways = near(across.x, 0.f, kAxisTolerance);
    if (!level && !sideways) return false;
    int flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    // For a sprite mirrored left to right, `mirrored` gives a vertical flip and this turns it into
    // a horizontal one alone.
    if (level && across.x < 0.f) flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;  // half a turn is both flips
    const SDL_Rect src{std::min(ua, ub), std::min(va, vc), std::abs(ub - ua), std::abs(vc - va)};
    const float cx = (pa.x + pd.x) * 0.5f, cy = (pa.y + pd.y) * 0.5f;
    SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    if (sideways) {
        // The pixels whose centres the triangles would cover, turned back.
        const float x0 = std::min({pa.x, pb.x, pc.x, pd.x}), x1 = std::max({pa.x, pb.x, pc.x, pd.x});
        const float y0 = std::min({pa.y, pb.y, pc.y, pd.y}), y1 = std::max({pa.y, pb.y, pc.y, pd.y});
        // A span from 10.3 to 20.6 gives 10 and 21: pixel 10 has its centre at 10.5 and pixel 20
        // at 20.5, both inside; `right` is exclusive.
        const float left = std::ceil(x0 - 0.5f), right = std::ceil(x1 - 0.5f);
        const float top = std::ceil(y0 - 0.5f), bottom = std::ceil(y1 - 0.5f);
        if (right <= left || bottom <= top) return true;
        // SDL turns the rectangle about its centre, so width and height are swapped around the
        // same centre. Columns 10 to 30 and rows 40 to 100 give x -10, y 60, 60 wide and 20 high.
        dst = {(left + right - (bottom - top)) * 0.5f, (top + bottom - (right - left)) * 0.5f, bottom - top,
               right - left};
    } else {
        // Any half turn is already in `flip`.
        angle = 0.0;
    }
    // Earlier triangles must be on the target before this copy covers them.
    flush();
    const bool opaque = color.a == 255 && texture.isOpaque(src.x, src.y, src.w, src.h);
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t, color.a);
    if (angle == 0.0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, t, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, t, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
    return true;
}

void SdlCanvas::drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) {
    if (color.a == 0 || !vertices || count < 3) return;
    // Tested before upload(), so a picture out of view is not decoded or copied for this draw.
    if (fast_ && outside(vertices, count)) return;
    SDL_Texture* t = nullptr;
    if (texture) {
        t = upload(*texture);
        if (!t) return;
    }
    if (!fast_ || !texture) {
        collect(t, SDL_BLENDMODE_BLEND, vertices, count, color);
        return;
    }
    if (drawAsCopy(*texture, t, vertices, count, color)) return;
    // Opaque texels at full alpha replace what is below, so blending can be left out.
    const bool opaque = color.a == 255 && regionOpaque(*texture, vertices, count);
    collect(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, vertices, count, color);
}

void SdlCanvas::fillRect(const Rect& rect, Color4B color) {
    const Vec2 a{rect.minX(), rect.minY()}, b{rect.maxX(), rect.minY()};
    const Vec2 c{rect.maxX(), rect.maxY()}, d{rect.minX(), rect.maxY()};
    // The texture coordinates have no effect here, as no texture is passed.
    const Vertex quad[6] = {{a, 0, 1}, {b, 1, 1}, {c, 1, 0}, {a, 0, 1}, {c, 1, 0}, {d, 0, 0}};
    drawTriangles(nullptr, quad, 6, color);
}

void SdlCanvas::applyClip() {
    if (!clipped_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const float sx = float(width_) / kLogicalWidth;
    const float sy = float(height_) / kLogicalHeight;
    const int x0 = int(std::lround(clip_.minX() * sx));
    const int x1 = int(std::lround(clip_.maxX() * sx));
    // The top row comes from the upper edge, as y is flipped: on an 800 pixel surface a clip from
    // y 100 to 300 covers rows 500 to 700.
    const int y0 = int(std::lround((kLogicalHeight - clip_.maxY()) * sy));
    const int y1 = int(std::lround((kLogicalHeight - clip_.minY()) * sy));
    // A clip that covers no pixel must still hide everything, which an
    // SDL clip of zero size would not do (it means "no clip").
    SDL_Rect r{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    if (r.w == 0 || r.h == 0) r = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

// A rectangle without positive width and height removes the clip. Waiting triangles are sent first
// because they belong to the old one.
void SdlCanvas::setClip(const Rect& rect) {
    flush();
    clipped_ = rect.size.width > 0.f && rect.size.height > 0.f;
    clip_ = rect;
    applyClip();
}

// Sends drawing into a transparent off-screen picture until endGroup() draws that through the
// caller's vertices. The texture is kept between groups while the output size stays the same.
void SdlCanvas::beginGroup() {
    if (inGroup_) return;  // groups do not nest: the inner one draws straight through
    flush();
    inGroup_ = true;
    if (!group_ || groupWidth_ != width_ || groupHeight_ != height_) {
        if (group_) SDL_DestroyTexture(group_);
        group_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
        groupWidth_ = width_;
        groupHeight_ = height_;
        // inGroup_ stays set while groupDrawing_ does not, so endGroup() just closes the group.
        if (!group_) return;  // no off-screen pictures: draw directly, no effect
        SDL_SetTextureScaleMode(group_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(renderer_, group_) != 0) return;
    groupDrawing_ = true;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    applyClip();  // changing the target reset it
}

void SdlCanvas::endGroup(const Vertex* vertices, int count) {
    if (!inGroup_) return;
    inGroup_ = false;
    if (!groupDrawing_) return;
    groupDrawing_ = false;
    // Must come before the target changes, so that the last triangles still land in the group.
    flush();
    SDL_SetRenderTarget(renderer_, nullptr);  // which resets the viewport
    applyViewport();
    applyClip();
    // The group holds colours already blended with their alpha.
    SDL_BlendMode premultiplied =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Half-transparent white is stored as about 128 with alpha 128; multiplying by alpha again
    // would darken it to 64, hence the source factor of one. Ordinary blending stands in where the
    // renderer refuses the custom mode.
    if (SDL_SetTextureBlendMode(group_, premultiplied) != 0) premultiplied = SDL_BLENDMODE_BLEND;
    collect(group_, premultiplied, vertices, count, Color4B{255, 255, 255, 255});
    flush();
}

}  // namespace engine
