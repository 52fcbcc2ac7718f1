#pragma once
// The Canvas over an SDL_Renderer, shared by the window and the in-memory
// picture: maps logical points (480 x 800, origin lower left, y up) onto the
// renderer's output with the exact-fit policy (both axes stretched, no
// borders).
//
// Drawing takes the cheapest route that gives the same picture: nothing that
// lies wholly outside the screen (or the clip) is drawn; an unturned picture
// (a quad whose edges follow the axes, flipped or not) is a plain copy;
// everything else is textured triangles, collected while the texture and the
// blend mode stay the same and sent as one geometry call. A picture whose
// rectangle is fully opaque, drawn at full opacity, is drawn without blending.
// Only engine/render and hosts include this header.

#include <memory>
#include <vector>

#include "engine/render/Canvas.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlCanvas : public Canvas {
public:
    static constexpr float kLogicalWidth = 480.f;
    static constexpr float kLogicalHeight = 800.f;

    // `smooth`: pictures are filtered when stretched (the window); off for
    // pixel-exact pictures (screenshots, tests). `releasePixels`: a picture's
    // pixels are freed once on the GPU (they are read again from the file if
    // the GPU copy is lost); off where the canvas is short-lived.
    SdlCanvas(SDL_Renderer* renderer, bool smooth, bool releasePixels = false);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Size of the picture in the renderer's output pixels.
    void setOutputSize(int width, int height);
    // The picture's top-left corner in the output (a letterbox's bars around it).
    void setOutputOrigin(int x, int y) { originX_ = x, originY_ = y; }
    // Lifts the clip, leaves an unfinished group and clears to `color`.
    void begin(Color4B color);
    // Sends what is collected to the renderer; before presenting or reading pixels.
    void flush();
    // Off: every picture goes as blended triangles, one call each (the
    // reference the fast routes are compared with).
    void setFastRoutes(bool on) { fast_ = on; }

    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) override;
    void fillRect(const Rect& rect, Color4B color) override;
    void setClip(const Rect& rect) override;
    void beginGroup() override;
    void endGroup(const Vertex* vertices, int count) override;

private:
    SDL_Texture* upload(const Texture& texture);
    void applyClip();
    void applyViewport();
    bool outside(const Vertex* vertices, int count) const;
    bool drawAsCopy(const Texture& texture, SDL_Texture* t, const Vertex* vertices, int count, Color4B color);
    bool regionOpaque(const Texture& texture, const Vertex* vertices, int count) const;
    void collect(SDL_Texture* texture, int blend, const Vertex* vertices, int count, Color4B color);

    SDL_Renderer* renderer_;
    bool smooth_;
    bool releasePixels_;
    bool fast_ = true;
    // Shared with every GPU copy made here; false once this canvas is gone,
    // so a Texture outliving the renderer frees only its own bookkeeping.
    std::shared_ptr<bool> alive_;
    int width_ = 480;
    int height_ = 800;
    int originX_ = 0, originY_ = 0;
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;
    int batchBlend_ = 0;
    bool clipped_ = false;
    Rect clip_;
    SDL_Texture* group_ = nullptr;
    int groupWidth_ = 0;
    int groupHeight_ = 0;
    bool inGroup_ = false;
    bool groupDrawing_ = false;  // the off-screen picture is the target
};

}  // namespace engine
