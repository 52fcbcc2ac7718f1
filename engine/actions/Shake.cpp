/*
 * Puts a fresh grid on the target at the start, jitters it on each update and takes it away on
 * stop.
 */
#include "engine/actions/Shake.h"

#include "engine/core/Grid.h"
#include "engine/core/Node.h"

namespace engine {

std::shared_ptr<Shake> Shake::create(float duration, int gridColumns, int gridRows, int range, bool shakeDepth) {
    return std::make_shared<Shake>(duration, gridColumns, gridRows, range, shakeDepth);
}

void Shake::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (!target) return;
    grid_ = std::make_shared<Grid>(columns_, rows_);
    target->setGrid(grid_);
}

void Shake::update(float t) {
    if (!target_ || !grid_) return;
    // The last update puts the vertices back, so the picture ends undistorted.
    if (t >= 1.f) grid_->resetOffsets();
    else grid_->jitter(range_);
}

void Shake::stop() {
    // The node may carry another grid by now; only the one set here is removed.
    if (target_ && grid_ && target_->grid() == grid_) target_->setGrid(nullptr);
    grid_.reset();
    FiniteTimeAction::stop();
}

ActionPtr Shake::clone() const { return create(duration_, columns_, rows_, range_, depth_); }

}  // namespace engine
