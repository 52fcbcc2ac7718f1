#pragma once
// A frame's drawing kept as a list of calls instead of pixels: recorded while
// the scene is visited, compared with the frame shown before it and drawn
// onto a real canvas only when it differs. A menu that stands still then
// costs no drawing and no present at all. A picture counts as the same when
// it is the same texture with the same pixels in memory as when the shown
// frame was drawn; the pictures' pixels are never read for the comparison.
// The recorded textures must live until the frame is drawn (the end of the
// same frame); the shown frame's are only compared by address, never touched.

#include <vector>

#include "engine/render/Canvas.h"

namespace engine {

class FrameRecord : public Canvas {
public:
    // Forgets the calls, keeping the memory for the next frame.
    void clear();
    // Draws every call onto `canvas` in order, then notes how each picture
    // looked (decoded by that drawing, if it was not).
    void drawOnto(Canvas& canvas);
    // Whether drawing this record would give the picture `shown` gave when
    // it was drawn.
    bool looksLike(const FrameRecord& shown) const;

    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) override;
    void fillRect(const Rect& rect, Color4B color) override;
    void setClip(const Rect& rect) override;
    void beginGroup() override;
    void endGroup(const Vertex* vertices, int count) override;

private:
    enum class Kind : uint8_t { Triangles, FillRect, Clip, BeginGroup, EndGroup };
    // What of a texture decides its pixels: itself, its size and where its pixels are.
    struct Look {
        const void* texture = nullptr;
        const void* pixels = nullptr;
        int width = 0;
        int height = 0;
        bool operator==(const Look&) const = default;
    };
    struct Call {
        Kind kind = Kind::Triangles;
        Color4B color;
        Rect rect;
        const Texture* texture = nullptr;
        Look look;        // as of drawOnto()
        int first = 0;    // into vertices_
        int count = 0;
    };
    static Call callOf(Kind kind, Color4B color = {}, const Rect& rect = {});
    static Look lookOf(const Texture* texture);
    void addVertices(Call& call, const Vertex* vertices, int count);

    std::vector<Call> calls_;
    std::vector<Vertex> vertices_;
};

}  // namespace engine
