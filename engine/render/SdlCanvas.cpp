#include "engine/render/SdlCanvas.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// What Texture::gpuHandle points to for a copy made by an SdlCanvas.
struct GpuCopy {
    SDL_Texture* texture;
    std::shared_ptr<bool> alive;
};

void releaseGpuCopy(void* handle) {
    auto* copy = static_cast<GpuCopy*>(handle);
    // SDL frees a renderer's textures with the renderer: only free it while
    // the canvas (and so its renderer) still exists.
    if (*copy->alive) SDL_DestroyTexture(copy->texture);
    delete copy;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, bool smooth)
    : renderer_(renderer), smooth_(smooth), alive_(std::make_shared<bool>(true)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlCanvas::~SdlCanvas() {
    if (group_) SDL_DestroyTexture(group_);
    *alive_ = false;
}

void SdlCanvas::setOutputSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void SdlCanvas::begin(Color4B color) {
    if (groupDrawing_) SDL_SetRenderTarget(renderer_, nullptr);
    inGroup_ = groupDrawing_ = false;
    clipped_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlCanvas::upload(const Texture& source) {
    // The renderer owns the GPU fields of every Texture it draws.
    Texture& texture = const_cast<Texture&>(source);
    if (texture.gpuHandle && texture.gpuRelease == releaseGpuCopy) {
        auto* copy = static_cast<GpuCopy*>(texture.gpuHandle);
        if (copy->alive == alive_) return copy->texture;
    }
    texture.invalidateGpu();  // made by another canvas, or none yet
    if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                       texture.height());
    if (!t) {
        std::fprintf(stderr, "skybolt: cannot upload picture %s (%s)\n", texture.path().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, texture.pixels().data(), texture.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    texture.gpuHandle = new GpuCopy{t, alive_};
    texture.gpuRelease = releaseGpuCopy;
    return t;
}

void SdlCanvas::draw(SDL_Texture* texture, const Vertex* vertices, int count, Color4B color) {
    if (!vertices || count < 3) return;
    count -= count % 3;
    const float sx = float(width_) / kLogicalWidth;
    const float sy = float(height_) / kLogicalHeight;
    scratch_.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        SDL_Vertex& v = scratch_[size_t(i)];
        v.position.x = vertices[i].pos.x * sx;
        v.position.y = (kLogicalHeight - vertices[i].pos.y) * sy;
        v.color = SDL_Color{color.r, color.g, color.b, color.a};
        v.tex_coord.x = vertices[i].u;
        v.tex_coord.y = vertices[i].v;
    }
    SDL_RenderGeometry(renderer_, texture, scratch_.data(), count, nullptr, 0);
}

void SdlCanvas::drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) {
    if (color.a == 0) return;
    SDL_Texture* t = nullptr;
    if (texture) {
        t = upload(*texture);
        if (!t) return;
    }
    draw(t, vertices, count, color);
}

void SdlCanvas::fillRect(const Rect& rect, Color4B color) {
    const Vec2 a{rect.minX(), rect.minY()}, b{rect.maxX(), rect.minY()};
    const Vec2 c{rect.maxX(), rect.maxY()}, d{rect.minX(), rect.maxY()};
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
    const int y0 = int(std::lround((kLogicalHeight - clip_.maxY()) * sy));
    const int y1 = int(std::lround((kLogicalHeight - clip_.minY()) * sy));
    // A clip that covers no pixel must still hide everything, which an
    // SDL clip of zero size would not do (it means "no clip").
    SDL_Rect r{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    if (r.w == 0 || r.h == 0) r = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlCanvas::setClip(const Rect& rect) {
    clipped_ = rect.size.width > 0.f && rect.size.height > 0.f;
    clip_ = rect;
    applyClip();
}

void SdlCanvas::beginGroup() {
    if (inGroup_) return;  // groups do not nest: the inner one draws straight through
    inGroup_ = true;
    if (!group_ || groupWidth_ != width_ || groupHeight_ != height_) {
        if (group_) SDL_DestroyTexture(group_);
        group_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
        groupWidth_ = width_;
        groupHeight_ = height_;
        if (!group_) return;  // no off-screen pictures: draw directly, no effect
        // The group holds colours already blended with their alpha.
        SDL_BlendMode premultiplied =
            SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                       SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        if (SDL_SetTextureBlendMode(group_, premultiplied) != 0) SDL_SetTextureBlendMode(group_, SDL_BLENDMODE_BLEND);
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
    SDL_SetRenderTarget(renderer_, nullptr);
    applyClip();
    draw(group_, vertices, count, Color4B{255, 255, 255, 255});
}

}  // namespace engine
