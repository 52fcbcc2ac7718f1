/*
 * Builds the named menu scene and adds the tagged layer last; the sounds are preloaded even when
 * the layer can't be created.
 */
#include "game/app/CMainUIScene.h"

#include "game/state/SceneNames.h"
#include "game/menus/CMainUILayer.h"
#include "game/state/Music.h"

engine::ScenePtr CMainUIScene::scene() {
    engine::ScenePtr scene = engine::Scene::create();
    skybolt::setSceneName(scene, "CMainUIScene");
    auto layer = CMainUILayer::create();
    Music::preloadResouse();
    if (layer) scene->addChild(layer, 0, kLayerTag);
    return scene;
}
