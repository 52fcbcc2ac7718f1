/*
 * Keeps an index of the layer's hittable children by position. Each tracked child has an entry
 * whose index is stored in the child as its watch slot; childChanged creates, refreshes or drops
 * that entry, and place works out the cells it belongs to. gather then reads the cells under a box
 * and leaves a sorted candidate list for forEachNear. The cell lists must match the range stored
 * in each entry, because unlink finds the items to remove by that range.
 */
#include "game/rules/HitGrid.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/rules/CHittable.h"

namespace {

constexpr float kCell = 32.f;
constexpr float kOrigin = -320.f;  // the grid reaches well past the screen; beyond it the edge cells hold all

// Monotone in v, so two overlapping spans always share a cell.
int cellOf(float v, int n) {
    // With 32-point cells from -320, v = 100 gives 420 / 32 = 13.125 and so cell 13. The bounds
    // are tested as floats before the conversion, since turning an out-of-range float into an int
    // is undefined; the negated test also sends NaN to cell 0.
    const float f = (v - kOrigin) * (1.f / kCell);
    if (!(f > 0.f)) return 0;
    if (f >= float(n - 1)) return n - 1;
    return int(f);
}

bool finite(float a, float b, float c, float d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

const TagSet& trackedTags() {
    static const TagSet tags{Tag::Enemy, Tag::Army, Tag::Helicopter, Tag::Boss, Tag::Drone, Tag::EnemyBullet};
    return tags;
}

}  // namespace

HitGrid& HitGrid::of(engine::Node& layer) {
    // The cast relies on the layer's watcher being a HitGrid; a watcher of another type would be
    // misread here.
    if (auto* watcher = layer.childWatcher()) return *static_cast<HitGrid*>(watcher);
    auto grid = std::make_unique<HitGrid>(layer);
    HitGrid& ref = *grid;
    layer.setChildWatcher(std::move(grid));
    return ref;
}

HitGrid::Reach HitGrid::reachOf(const engine::Node& node) {
    constexpr float kMargin = 0.5f;  // covers the exact box's rounding
    const engine::Size s = node.contentSize();
    const engine::Vec2 a = node.anchorPoint();
    const float ax = a.x * s.width, ay = a.y * s.height;
    const float dx = std::max(std::fabs(ax), std::fabs(s.width - ax));
    const float dy = std::max(std::fabs(ay), std::fabs(s.height - ay));
    const float sx = std::fabs(node.scaleX()), sy = std::fabs(node.scaleY());
    float rx, ry;
    if (node.rotation() == 0.f) {
        rx = dx * sx;
        ry = dy * sy;
    } else {
        // Under rotation a corner is at most sqrt(dx * dx + dy * dy) away, which dx + dy bounds.
        // An unscaled 40 by 20 node anchored at its centre has dx 20 and dy 10, so it reaches 30.5
        // each way with the margin, against 20.5 and 10.5 unrotated.
        rx = ry = (dx + dy) * std::max(sx, sy);
    }
    rx += kMargin;
    ry += kMargin;
    const engine::Vec2 p = node.position();
    return {p.x - rx, p.x + rx, p.y - ry, p.y + ry};
}

bool HitGrid::mayMeet(const engine::Node& node, const engine::Rect& box) {
    const Reach r = reachOf(node);
    // Boxes that just touch count as meeting.
    return !(r.x1 < box.minX() || r.x0 > box.maxX() || r.y1 < box.minY() || r.y0 > box.maxY());
}

bool HitGrid::tracked(int tag) { return trackedTags().contains(tag); }

HitGrid::HitGrid(engine::Node& layer) : layer_(layer), cells_(std::size_t(kCols * kRows)) {
    layer.forEachChild([this](engine::Node& child) { childChanged(child); });
}

HitGrid::~HitGrid() {
    // Nodes may outlive the grid, so their slots are cleared lest they carry an index into entries
    // that no longer exist.
    for (const Entry& e : entries_)
        if (e.node) e.node->setWatchSlot(-1);
}

bool HitGrid::wanted(engine::Node& child) const {
    if (!child.isChildOf(layer_) || !tracked(child.tag())) return false;
    return child.tag() != Tag::EnemyBullet || shootableShotOf(child);
}

void HitGrid::drop(int id, engine::Node& child) {
    // unlink must come first, as it needs the cell range that the next line wipes.
    unlink(id);
    entries_[std::size_t(id)] = Entry{};
    free_.push_back(id);
    child.setWatchSlot(-1);
}

void HitGrid::childChanged(engine::Node& child) {
    int id = child.watchSlot();
    if (id == kUnshootable) {
        if (child.isChildOf(layer_) && child.tag() == Tag::EnemyBullet) return;  // moved, or changed nothing that counts
        child.setWatchSlot(-1);
    }
    // A slot counts only if its entry points back at this child; otherwise it is stale and the
    // child is treated as new, so another node's entry is not overwritten.
    if (id >= 0 && (std::size_t(id) >= entries_.size() || entries_[std::size_t(id)].node != &child)) id = -1;
    // Only an arrival or a new tag can change whether the child is wanted.
    if (id < 0 || entries_[std::size_t(id)].tag != child.tag() || !child.isChildOf(layer_)) {
        if (!wanted(child)) {
            if (id >= 0) drop(id, child);
            if (child.isChildOf(layer_) && child.tag() == Tag::EnemyBullet) child.setWatchSlot(kUnshootable);
            return;
        }
    }
    if (id < 0) {
        // Freed indices are used again first; otherwise the three parallel vectors grow together,
        // so one index serves them all.
        if (free_.empty()) {
            id = int(entries_.size());
            entries_.emplace_back();
            reaches_.emplace_back();
            orders_.emplace_back();
        } else {
            id = free_.back();
            free_.pop_back();
        }
        entries_[std::size_t(id)] = Entry{};
        entries_[std::size_t(id)].node = &child;
        child.setWatchSlot(id);
    }
    entries_[std::size_t(id)].tag = child.tag();
    place(id);
}

// Moves the entry to the cells its reach covers now; nothing when they are the same.
void HitGrid::place(int id) {
    Entry& e = entries_[std::size_t(id)];
    const int tag = e.node->tag();
    const Reach r = reachOf(*e.node);
    // Reach and order are stored before the early return below, because a small move or a new z
    // order can leave the cells unchanged while gather still needs the current values.
    reaches_[std::size_t(id)] = r;
    orders_[std::size_t(id)] = {e.node->zOrder(), e.node->arrival()};
    Entry next = e;
    next.everywhere = tag == Tag::Boss || tag == Tag::Drone || !finite(r.x0, r.x1, r.y0, r.y1);
    if (!next.everywhere) {
        next.c0 = cellOf(r.x0, kCols);
        next.c1 = cellOf(r.x1, kCols);
        next.r0 = cellOf(r.y0, kRows);
        next.r1 = cellOf(r.y1, kRows);
    } else {
        next.c0 = next.r0 = 0;
        next.c1 = next.r1 = -1;
    }
    // A new entry is not everywhere and holds the empty range ending at -1, which cellOf cannot
    // return, so it differs here and gets linked.
    if (next.everywhere == e.everywhere && next.c0 == e.c0 && next.c1 == e.c1 && next.r0 == e.r0 && next.r1 == e.r1 &&
        (e.everywhere || e.c0 <= e.c1))
        return;
    unlink(id);
    e = next;
    link(id);
}

void HitGrid::link(int id) {
    const Entry& e = entries_[std::size_t(id)];
    if (e.everywhere) {
        everywhere_.push_back(id);
        return;
    }
    for (int r = e.r0; r <= e.r1; ++r)
        for (int c = e.c0; c <= e.c1; ++c) cell(c, r).push_back({id, int16_t(e.c0), int16_t(e.r0)});
}

void HitGrid::unlink(int id) {
    Entry& e = entries_[std::size_t(id)];
    if (e.everywhere) {
        auto it = std::find(everywhere_.begin(), everywhere_.end(), id);
        if (it != everywhere_.end()) {
            *it = everywhere_.back();
            everywhere_.pop_back();
        }
    }
    for (int r = e.r0; r <= e.r1; ++r)
        for (int c = e.c0; c <= e.c1; ++c) {
            std::vector<Item>& list = cell(c, r);
            auto it = std::find_if(list.begin(), list.end(), [id](const Item& item) { return item.id == id; });
            if (it == list.end()) continue;
            *it = list.back();
            list.pop_back();
        }
    e.everywhere = false;
    e.c0 = e.r0 = 0;
    e.c1 = e.r1 = -1;
}

bool HitGrid::gather(const engine::Rect& box) {
    if (!layer_.childrenInOrder() || !finite(box.minX(), box.maxX(), box.minY(), box.maxY())) return false;
    candidates_.clear();
    const float x0 = box.minX(), x1 = box.maxX(), y0 = box.minY(), y1 = box.maxY();
    auto take = [&](int id) {
        const Reach& r = reaches_[std::size_t(id)];  // the test of mayMeet
        if (r.x1 < x0 || r.x0 > x1 || r.y1 < y0 || r.y0 > y1) return;
        const Order& o = orders_[std::size_t(id)];
        candidates_.push_back({entries_[std::size_t(id)].node, o.z, o.arrival});
    };
    const int c0 = cellOf(x0, kCols), c1 = cellOf(x1, kCols);
    const int r0 = cellOf(y0, kRows), r1 = cellOf(y1, kRows);
    // An entry spanning several cells is taken at the first one it shares with the box: if it
    // covers columns 10 to 12 and the box 11 to 13, that is column max(10, 11) = 11. Rows work
    // alike.
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (const Item& item : cell(c, r))
                if (c == std::max(int(item.c0), c0) && r == std::max(int(item.r0), r0)) take(item.id);
    // The reach test is skipped here: bosses and drones are hit by boxes of their own, and a reach
    // that is not finite does not say where a node is.
    for (int id : everywhere_) {
        const Order& o = orders_[std::size_t(id)];
        candidates_.push_back({entries_[std::size_t(id)].node, o.z, o.arrival});
    }
    auto before = [](const Candidate& a, const Candidate& b) {
        return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
    };
    if (candidates_.size() > 1) std::sort(candidates_.begin(), candidates_.end(), before);
    return true;
}
