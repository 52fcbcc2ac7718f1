/*
 * Builds the named scene around a CMissionLayer; a failed layer leaves the scene empty, never null
 * in its place.
 */
#include "game/app/CMissionScene.h"

#include "game/state/SceneNames.h"
#include "game/menus/CMissionLayer.h"

engine::ScenePtr CMissionScene::scene() {
    engine::ScenePtr scene = engine::Scene::create();
    skybolt::setSceneName(scene, "CMissionScene");
    if (auto layer = CMissionLayer::create()) scene->addChild(layer);
    return scene;
}
