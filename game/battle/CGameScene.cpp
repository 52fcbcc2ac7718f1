/*
 * Creates the battle's scene, names it and adds the layer, returning the scene even without a
 * layer.
 */
#include "game/battle/CGameScene.h"

#include "game/battle/CGameLayer.h"
#include "game/state/SceneNames.h"

engine::ScenePtr CGameScene::scene() {
    engine::ScenePtr scene = engine::Scene::create();
    skybolt::setSceneName(scene, "CGameScene");
    if (auto layer = CGameLayer::create()) scene->addChild(layer);
    return scene;
}
