/*
 * Turns per-vertex offsets into a triangle list. jitter() or setOffset() fills the offsets, and
 * buildMesh() only reads them, placing each vertex at its displaced point but sampling the picture
 * at its undisplaced one. Offsets stay until overwritten, so a moving shake needs a new jitter()
 * for each shape.
 */
#include "engine/core/Grid.h"

namespace engine {

// At least one cell each way, so buildMesh() never divides by zero.
Grid::Grid(int columns, int rows)
    : columns_(columns > 0 ? columns : 1), rows_(rows > 0 ? rows : 1),
      offsets_(std::size_t((columns_ + 1) * (rows_ + 1))) {}

void Grid::resetOffsets() {
    for (auto& o : offsets_) o = {};
}

void Grid::jitter(int range) {
    auto next = [this](int r) {
        // xorshift32: small, fast, and independent of the game's lrand48 stream.
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        // The remainder runs from 0 to 2r, then shifts down: r = 3 gives -3 to 3.
        return int(seed_ % uint32_t(2 * r + 1)) - r;
    };
    for (int j = 0; j <= rows_; ++j)
        for (int i = 0; i <= columns_; ++i) {
            if (isCorner(i, j) || range <= 0) {
                setOffset(i, j, {});
                continue;
            }
            float dx = float(next(range));
            float dy = float(next(range));
            // Border points slide along their edge only, so no gap opens at the screen's sides.
            if (i == 0 || i == columns_) dx = 0.f;
            if (j == 0 || j == rows_) dy = 0.f;
            setOffset(i, j, {dx, dy});
        }
}

void Grid::buildMesh(const Rect& content, const Affine& world, Size screen, std::vector<Vertex>& out) const {
    auto vertex = [&](int i, int j) {
        Vec2 local{content.minX() + content.size.width * float(i) / float(columns_),
                   content.minY() + content.size.height * float(j) / float(rows_)};
        Vec2 home = world.apply(local);
        Vertex v;
        // The offset is added before `world`, so the node's scale and rotation act on it too.
        v.pos = world.apply(local + offset(i, j));
        v.u = screen.width > 0.f ? home.x / screen.width : 0.f;
        // Flipped because y runs up and v runs down: y = 0 gives v = 1.
        v.v = screen.height > 0.f ? 1.f - home.y / screen.height : 0.f;
        return v;
    };
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < columns_; ++i) {
            Vertex bl = vertex(i, j), br = vertex(i + 1, j), tl = vertex(i, j + 1), tr = vertex(i + 1, j + 1);
            out.push_back(bl);
            out.push_back(br);
            out.push_back(tl);
            out.push_back(tl);
            out.push_back(br);
            out.push_back(tr);
        }
}

}  // namespace engine
