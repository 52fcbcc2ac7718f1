#pragma once
// The root of a screen's tree, as large as the screen. The director runs one.

#include <memory>

#include "engine/core/Node.h"

namespace engine {

class Scene;
using ScenePtr = std::shared_ptr<Scene>;

class Scene : public Node {
public:
    static ScenePtr create();
    Scene();
};

}  // namespace engine
