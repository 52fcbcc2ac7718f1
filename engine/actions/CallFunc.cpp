#include "engine/actions/CallFunc.h"

#include "engine/core/Node.h"

namespace engine {

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::make_shared<CallFunc>(std::move(fn), nullptr);
}

std::shared_ptr<CallFunc> CallFunc::create(std::function<void(Node*)> fn) {
    return std::make_shared<CallFunc>(nullptr, std::move(fn));
}

void CallFunc::update(float) {
    if (fn_) fn_();
    else if (fnNode_ && target_) fnNode_(target_);
}

ActionPtr CallFunc::clone() const { return std::make_shared<CallFunc>(fn_, fnNode_); }

}  // namespace engine
