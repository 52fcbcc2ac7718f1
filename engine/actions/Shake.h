#pragma once
// Shakes the node's picture: the node (with its subtree) is drawn through a
// grid whose vertices, except the four corners, jump by up to +-range points
// each frame. The grid is removed at the end. Depth shaking has no meaning in
// 2D and is accepted only for completeness.

#include <memory>

#include "engine/actions/Action.h"

namespace engine {

class Grid;

class Shake : public FiniteTimeAction {
public:
    static std::shared_ptr<Shake> create(float duration, int gridColumns, int gridRows, int range,
                                         bool shakeDepth = false);
    Shake(float duration, int gridColumns, int gridRows, int range, bool shakeDepth)
        : FiniteTimeAction(duration), columns_(gridColumns), rows_(gridRows), range_(range), depth_(shakeDepth) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionPtr clone() const override;

private:
    int columns_, rows_, range_;
    bool depth_;
    std::shared_ptr<Grid> grid_;
};

}  // namespace engine
