/*
 * Only creates and copies the action; the waiting itself comes from FiniteTimeAction.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

std::shared_ptr<DelayTime> DelayTime::create(float duration) { return std::make_shared<DelayTime>(duration); }

ActionPtr DelayTime::clone() const { return create(duration_); }

}  // namespace engine
