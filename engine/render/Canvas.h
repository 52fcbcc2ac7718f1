#pragma once
// What nodes draw onto. Positions are logical points of the 480 x 800 screen
// (origin lower left, y up); the backend maps them to the surface.

#include "engine/assets/Texture.h"
#include "engine/core/Geometry.h"

namespace engine {

struct Vertex {
    Vec2 pos;      // logical points
    float u = 0.f; // texture coordinates 0..1, v = 0 at the texture's top
    float v = 0.f;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // Textured triangles (count a multiple of 3); colour multiplies the picture,
    // alpha is the node's opacity. A null texture draws solid colour.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) = 0;
    // Solid rectangle in logical points (fade transitions, debug).
    virtual void fillRect(const Rect& rect, Color4B color) = 0;
    // Restrict drawing to a rectangle in logical points; an empty rect lifts the clip.
    virtual void setClip(const Rect& rect) = 0;
    // Everything drawn between beginGroup() and endGroup() goes into an off-screen
    // picture of the whole screen, which is then drawn through the given triangles
    // (positions in logical points, uv 0..1 across the screen, v = 0 at the top).
    // Used by the grid shake effect. Groups do not nest.
    virtual void beginGroup() = 0;
    virtual void endGroup(const Vertex* vertices, int count) = 0;
};

}  // namespace engine
