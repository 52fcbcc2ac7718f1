#pragma once
// The Canvas over an SDL_Renderer, shared by the window and the in-memory
// picture: maps logical points (480 x 800, origin lower left, y up) onto the
// renderer's output with the exact-fit policy (both axes stretched, no
// borders) and draws everything as SDL_RenderGeometry triangles.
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
    // pixel-exact pictures (screenshots, tests).
    SdlCanvas(SDL_Renderer* renderer, bool smooth);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Size of the renderer's output in pixels.
    void setOutputSize(int width, int height);
    // Lifts the clip, leaves an unfinished group and clears to `color`.
    void begin(Color4B color);

    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) override;
    void fillRect(const Rect& rect, Color4B color) override;
    void setClip(const Rect& rect) override;
    void beginGroup() override;
    void endGroup(const Vertex* vertices, int count) override;

private:
    SDL_Texture* upload(const Texture& texture);
    void applyClip();
    void draw(SDL_Texture* texture, const Vertex* vertices, int count, Color4B color);

    SDL_Renderer* renderer_;
    bool smooth_;
    // Shared with every GPU copy made here; false once this canvas is gone,
    // so a Texture outliving the renderer frees only its own bookkeeping.
    std::shared_ptr<bool> alive_;
    int width_ = 480;
    int height_ = 800;
    std::vector<SDL_Vertex> scratch_;
    bool clipped_ = false;
    Rect clip_;
    SDL_Texture* group_ = nullptr;
    int groupWidth_ = 0;
    int groupHeight_ = 0;
    bool inGroup_ = false;
    bool groupDrawing_ = false;  // the off-screen picture is the target
};

}  // namespace engine
