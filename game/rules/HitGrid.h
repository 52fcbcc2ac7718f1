#pragma once
// A uniform grid over the battle layer's children a player bullet may hit
// (enemies, ground units, helicopters and the enemy shots it can shoot down
// by where they are; bosses and drones, hit by boxes of their own,
// everywhere), kept current by
// the layer's child watcher as children move, change tag, arrive or leave.
// A bullet's hit walk asks it for the children near its box and visits them
// in the plain walk's order, so the same hits happen in the same order at a
// cost that grows with the children near the bullet, not with all of them.

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

class HitGrid : public engine::ChildWatcher {
public:
    // The layer's grid, made on first use (the layer's only child watcher).
    static HitGrid& of(engine::Node& layer);

    // A square around the node's position that always holds its box, from
    // fields beside its tag and without trigonometry: the half side is the
    // anchor's distance to the farthest corner (bounded by dx + dy when
    // rotated; exact per axis when not).
    struct Reach {
        float x0, x1, y0, y1;
    };
    static Reach reachOf(const engine::Node& node);
    // False means node's box cannot meet box; true leaves the exact test to
    // boundingBox().
    static bool mayMeet(const engine::Node& node, const engine::Rect& box);
    static bool tracked(int tag);

    explicit HitGrid(engine::Node& layer);
    ~HitGrid() override;

    // Calls f(Node&) in walk order for each live child with a tracked tag that
    // a plain walk over those tags would visit and whose box may meet `box`,
    // but for enemy shots no player's shot can hit (shootableShotOf)
    // (every boss and drone among them); f returns false to stop. The set is
    // taken at the start: f must not move or retag other children before it
    // stops, as a hit walk does not. Returns false, visiting nothing, while
    // the layer's children are out of order or the box is not finite: the
    // caller then walks plainly.
    template <class F>
    bool forEachNear(const engine::Rect& box, F&& f);

    void childChanged(engine::Node& child) override;

private:
    struct Entry {
        engine::Node* node = nullptr;  // null: a free entry
        int tag = 0;                   // the tag it was taken in with
        int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
        bool everywhere = false;
    };
    // The node's place in the walk, kept beside its reach so gathering
    // touches no node it does not hand out.
    struct Order {
        int z;
        uint64_t arrival;
    };
    // An entry in a cell, with its first cell: a box spanning several cells
    // takes the entry only in the first cell both cover, so no entry comes twice.
    struct Item {
        int id;
        int16_t c0, r0;
    };
    struct Candidate {
        engine::Node* node;
        int z;
        uint64_t arrival;
    };
    static constexpr int kCols = 36, kRows = 48;  // 32-point cells from (-320, -320)
    // The watch slot of an enemy shot on the layer that no player's shot can
    // hit: left out, and not asked again while it stays such a shot.
    static constexpr int kUnshootable = -2;

    bool wanted(engine::Node& child) const;
    void drop(int id, engine::Node& child);

    bool gather(const engine::Rect& box);
    void place(int id);
    void link(int id);
    void unlink(int id);
    std::vector<Item>& cell(int c, int r) { return cells_[std::size_t(r * kCols + c)]; }

    engine::Node& layer_;
    std::vector<Entry> entries_;
    std::vector<Reach> reaches_;  // by entry, as reachOf gives them now: a walk's tests read only these
    std::vector<Order> orders_;   // by entry, as the node has them now
    std::vector<int> free_;
    std::vector<std::vector<Item>> cells_;
    std::vector<int> everywhere_;
    std::vector<Candidate> candidates_;
    bool walking_ = false;
};

template <class F>
bool HitGrid::forEachNear(const engine::Rect& box, F&& f) {
    if (walking_ || !gather(box)) return false;
    walking_ = true;
    engine::Node::WalkGuard guard(layer_);
    for (const Candidate& c : candidates_) {
        // Gone, put back or retagged since the set was taken: the plain walk
        // would not visit it either.
        if (!c.node->isChildOf(layer_) || c.node->arrival() != c.arrival || !tracked(c.node->tag())) continue;
        if (!f(*c.node)) break;
    }
    walking_ = false;
    return true;
}
