#pragma once
// The first screen: the splash picture while every sprite-sheet texture loads
// in the background and the sounds are preloaded; 6 s after its set-up it
// fills the sprite-frame cache and fades over to the main menu. On a desktop a
// click, a key or a pad button skips the rest of the wait once every texture
// has loaded.

#include <memory>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHostControls.h"

class StartScene : public engine::Layer, public CDumpable, public CHostControls {
public:
    static engine::ScenePtr scene();
    static std::shared_ptr<StartScene> create();

    // Texture loads finished so far.
    int loadedTextures() const { return loaded_; }
    void dumpState(skybolt::JsonWriter& out) const override;

    // Any input skips the wait (desktop only).
    bool onTouchBegan(const engine::Touch& touch) override;
    void onBackKey() override { skip(); }
    void pressBombButton() override { skip(); }
    void useHoldItem() override { skip(); }
    void menuLeft() override { skip(); }
    void menuRight() override { skip(); }
    void menuUp() override { skip(); }
    void menuDown() override { skip(); }
    void menuChoose() override { skip(); }
    bool takesMenuFocus() const override { return false; }
    void onEnter() override { takeHostControls(*this); }

protected:
    virtual bool init();

private:
    void askHostAboutMusic();
    void actionCompled();
    void skip();

    int loaded_ = 0;
    bool leaving_ = false;
};
