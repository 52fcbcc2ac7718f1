/*
 * Supplies the arithmetic under the node tree: vector sums, edge tests on rectangles, and affine
 * maps that carry one frame into another. These are small values with no shared state, so copies
 * are independent. Transforms are chained outward with then(), applied to points with apply() and
 * undone with inverted(); transformRect() maps a rectangle's corners and boxes the result. Sizes
 * are not checked for sign, so minX() <= maxX() holds only for a width that is not negative.
 */
#pragma once
// Plain value types of the 2D layer: points, sizes, rectangles, colours and
// 2D affine transforms. Logical points, origin at the lower left, y up.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // The zero vector comes back as zero instead of dividing by zero; (3, 4) gives (0.6, 0.8).
    Vec2 normalized() const {
        float l = length();
        return l > 0.f ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;  // lower-left corner
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }

    // Edges are inclusive: touching rectangles intersect, a point on the edge is inside.
    constexpr bool containsPoint(Vec2 p) const {
        // With a negative width or height the upper edge falls below the lower one, and no point
        // is inside.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        // Looks for a gap on either axis and negates the answer: x spans 0 to 10 and 10 to 20
        // leave none, since 10 < 10 is false.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    static constexpr Color3B red() { return {255, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// Row-vector affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    // (a, b) is where the x unit vector lands, (c, d) the y unit vector, and (tx, ty) the origin.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr Affine identity() { return {}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // (this then parent): first this transform, then `parent`.
    constexpr Affine then(const Affine& p) const {
        // Order matters: scaling by 2 and then moving by 5 sends x = 1 to 7, while moving first
        // sends it to 12.
        return {a * p.a + b * p.c,      a * p.b + b * p.d,      c * p.a + d * p.c,
                c * p.b + d * p.d,      tx * p.a + ty * p.c + p.tx, tx * p.b + ty * p.d + p.ty};
    }

    Affine inverted() const {
        float det = a * d - b * c;
        // A zero scale on either axis flattens the plane and leaves no inverse; identity stands
        // in, which avoids dividing by zero.
        if (det == 0.f) return identity();
        float inv = 1.f / det;
        Affine r;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
        // The offset is carried back through the inverted 2x2 part and negated: scale 2 with tx =
        // 10 gives a = 0.5 and tx = -5, so x = 12 returns to 1.
        r.tx = (c * ty - d * tx) * inv;
        r.ty = (b * tx - a * ty) * inv;
        return r;
    }
};

// Axis-aligned box around a rectangle after a transform.
inline Rect transformRect(const Rect& r, const Affine& t) {
    // All four corners are mapped because a rotation or a flip can make any of them the extreme
    // one.
    Vec2 p[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                 t.apply({r.minX(), r.maxY()}), t.apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
