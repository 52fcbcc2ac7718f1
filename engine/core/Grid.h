#pragma once
// A mesh of (columns+1) x (rows+1) vertices over a node's content rectangle,
// each vertex with an offset. A node with a grid is drawn as one picture
// stretched over the displaced mesh (the shake effect).

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Canvas.h"

namespace engine {

class Grid {
public:
    Grid(int columns, int rows);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Offset of vertex (i, j), i along x from the left, j along y from the bottom.
    Vec2 offset(int i, int j) const { return offsets_[index(i, j)]; }
    void setOffset(int i, int j, Vec2 o) { offsets_[index(i, j)] = o; }
    bool isCorner(int i, int j) const { return (i == 0 || i == columns_) && (j == 0 || j == rows_); }
    // Every vertex but the four corners gets a fresh offset in [-range, range]
    // on each axis. Uses its own generator so the game's random sequence is untouched.
    void jitter(int range);
    void resetOffsets();

    // Triangles (two per cell) of the displaced mesh over `content` mapped by
    // `world`; uv is the undisplaced vertex's place on the screen (v = 0 at the top).
    void buildMesh(const Rect& content, const Affine& world, Size screen, std::vector<Vertex>& out) const;

private:
    int index(int i, int j) const { return j * (columns_ + 1) + i; }
    int columns_;
    int rows_;
    std::vector<Vec2> offsets_;
    uint32_t seed_ = 0x2545F491u;
};

}  // namespace engine
