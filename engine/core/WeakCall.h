#pragma once
// Call-backs that refer to their own node (a menu item calling its layer, a
// repeating action or a keyed schedule calling its node) hold it weakly, so a
// node never keeps itself alive: once the node is gone, the call does nothing.
//
//   item->setCallback(weakCall(this, &CGameLayer::pauseCallback));
//   schedule(weakCall(this, &CBoss::UpdateBoss), "boss");

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Node.h"

namespace engine {

// A node as its own class, held weakly (nodes always live in shared_ptr).
template <class T>
std::weak_ptr<T> weakSelf(T* self) {
    static_assert(std::is_base_of_v<Node, T>, "weakSelf works on nodes");
    return std::static_pointer_cast<T>(static_cast<Node*>(self)->shared_from_this());
}

// A call of self->method(args...) that holds self weakly. It takes exactly
// the method's arguments (a menu item's sender, a schedule's dt); a method
// without arguments ignores whatever the caller passes (a menu item's sender).
template <class T, class R, class... Args>
auto weakCall(T* self, R (T::*method)(Args...)) {
    if constexpr (sizeof...(Args) == 0) {
        return [weak = weakSelf(self), method](auto&&...) {
            if (auto strong = weak.lock()) ((*strong).*method)();
        };
    } else {
        return [weak = weakSelf(self), method](Args... args) {
            if (auto strong = weak.lock()) ((*strong).*method)(std::forward<Args>(args)...);
        };
    }
}

// A call of f(node) with no arguments of its own, while the node lives.
template <class T, class F>
auto weakCall(T* self, F f) {
    return [weak = weakSelf(self), f = std::move(f)]() {
        if (auto strong = weak.lock()) f(*strong);
    };
}

}  // namespace engine
