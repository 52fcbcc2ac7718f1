/*
 * Stores canvas calls in one list and their vertices in one shared array. A record is filled
 * through the Canvas methods, compared by looksLike() with the record last drawn, and replayed by
 * drawOnto(), which also stores how each texture looked. Those stored looks are what the next
 * comparison reads, so the shown record must have been through drawOnto() first.
 */
#include "engine/render/FrameRecord.h"

#include <cstring>

namespace engine {

void FrameRecord::clear() {
    calls_.clear();
    vertices_.clear();
}

FrameRecord::Look FrameRecord::lookOf(const Texture* texture) {
    if (!texture) return {};
    // Only pixels already in memory: looking must not decode.
    const void* pixels = texture->hasPixels() ? texture->pixels().data() : nullptr;
    return {texture, pixels, texture->width(), texture->height()};
}

// Fields a kind does not use keep their defaults, so they compare equal in looksLike().
FrameRecord::Call FrameRecord::callOf(Kind kind, Color4B color, const Rect& rect) {
    Call call;
    call.kind = kind;
    call.color = color;
    call.rect = rect;
    return call;
}

void FrameRecord::addVertices(Call& call, const Vertex* vertices, int count) {
    // An index rather than a pointer, since the array may move as it grows. After a call with 6
    // vertices, the next one starts at 6.
    call.first = int(vertices_.size());
    // A null pointer or a count of zero or less records a call with no vertices.
    call.count = count > 0 && vertices ? count : 0;
    vertices_.insert(vertices_.end(), vertices, vertices + call.count);
}

void FrameRecord::drawTriangles(const Texture* texture, const Vertex* vertices, int count, Color4B color) {
    Call call = callOf(Kind::Triangles, color);
    call.texture = texture;
    addVertices(call, vertices, count);
    calls_.push_back(call);
}

void FrameRecord::fillRect(const Rect& rect, Color4B color) { calls_.push_back(callOf(Kind::FillRect, color, rect)); }

void FrameRecord::setClip(const Rect& rect) { calls_.push_back(callOf(Kind::Clip, {}, rect)); }

void FrameRecord::beginGroup() { calls_.push_back(callOf(Kind::BeginGroup)); }

void FrameRecord::endGroup(const Vertex* vertices, int count) {
    Call call = callOf(Kind::EndGroup);
    addVertices(call, vertices, count);
    calls_.push_back(call);
}

void FrameRecord::drawOnto(Canvas& canvas) {
    for (Call& call : calls_) {
        const Vertex* vertices = vertices_.data() + call.first;
        switch (call.kind) {
        case Kind::Triangles:
            canvas.drawTriangles(call.texture, vertices, call.count, call.color);
            // Taken after the drawing, which may decode the texture. Noted earlier, the pixel
            // address could still be null and the next identical frame would seem changed.
            call.look = lookOf(call.texture);
            break;
        case Kind::FillRect: canvas.fillRect(call.rect, call.color); break;
        case Kind::Clip: canvas.setClip(call.rect); break;
        case Kind::BeginGroup: canvas.beginGroup(); break;
        case Kind::EndGroup: canvas.endGroup(vertices, call.count); break;
        }
    }
}

bool FrameRecord::looksLike(const FrameRecord& shown) const {
    if (calls_.size() != shown.calls_.size() || vertices_.size() != shown.vertices_.size()) return false;
    // Bit for bit: a position that moved by any amount may move a pixel.
    if (!vertices_.empty() && std::memcmp(vertices_.data(), shown.vertices_.data(), vertices_.size() * sizeof(Vertex)) != 0)
        return false;
    for (size_t i = 0; i < calls_.size(); ++i) {
        const Call& a = calls_[i];
        const Call& b = shown.calls_[i];
        if (a.kind != b.kind || !(a.color == b.color) || !(a.rect == b.rect) || a.first != b.first || a.count != b.count)
            return false;
        // This record's texture is examined now, but for the shown one only the stored look is
        // used, as its texture may no longer exist.
        if (a.kind == Kind::Triangles && !(lookOf(a.texture) == b.look)) return false;
    }
    return true;
}

}  // namespace engine
