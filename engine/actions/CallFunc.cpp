/*
 * Calls the function without arguments if one is set, otherwise the node version, provided there
 * is a target.
 */
#include "engine/actions/CallFunc.h"

#include "engine/core/Node.h"

namespace engine {

void CallFunc::update(float) {
    if (fn_) fn_();
    else if (fnNode_ && target_) fnNode_(target_);
}

ActionPtr CallFunc::clone() const { return std::make_shared<CallFunc>(fn_, fnNode_); }

}  // namespace engine
