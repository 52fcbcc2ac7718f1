/*
 * Builds the named scene around a CSelectLayer; when the layer can't be created, the scene has no
 * child.
 */
#include "game/app/CSelectScene.h"

#include "game/state/SceneNames.h"
#include "game/menus/CSelectLayer.h"

engine::ScenePtr CSelectScene::scene() {
    engine::ScenePtr scene = engine::Scene::create();
    skybolt::setSceneName(scene, "CSelectScene");
    if (auto layer = CSelectLayer::create()) scene->addChild(layer);
    return scene;
}
