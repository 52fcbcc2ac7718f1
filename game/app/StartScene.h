#pragma once
// The first screen: the splash picture while every sprite-sheet texture loads
// in the background and the sounds are preloaded; 6 s after its set-up it
// fills the sprite-frame cache and fades over to the main menu.

#include <memory>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "game/rules/CDumpable.h"

class StartScene : public engine::Layer, public CDumpable {
public:
    static engine::ScenePtr scene();
    static std::shared_ptr<StartScene> create();

    // Texture loads finished so far.
    int loadedTextures() const { return loaded_; }
    void dumpState(skybolt::JsonWriter& out) const override;

protected:
    virtual bool init();

private:
    void askHostAboutMusic();
    void actionCompled();

    int loaded_ = 0;
};
