/*
 * Wraps one new DemoLayer in a new scene on each call.
 */
#include "engine/demo/DemoScene.h"

#include "engine/demo/DemoLayer.h"

namespace engine {

ScenePtr makeDemoScene() {
    ScenePtr scene = Scene::create();
    scene->addChild(DemoLayer::create());
    return scene;
}

}  // namespace engine
