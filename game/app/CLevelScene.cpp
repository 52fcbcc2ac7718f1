/*
 * Builds the named scene around a CLevelLayer; when the layer can't be created, the scene is
 * returned empty.
 */
#include "game/app/CLevelScene.h"

#include "game/state/SceneNames.h"
#include "game/menus/CLevelLayer.h"

engine::ScenePtr CLevelScene::scene() {
    engine::ScenePtr scene = engine::Scene::create();
    skybolt::setSceneName(scene, "CLevelScene");
    if (auto layer = CLevelLayer::create()) scene->addChild(layer);
    return scene;
}
