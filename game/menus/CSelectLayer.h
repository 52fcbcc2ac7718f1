#pragma once
// Plane selection: a column of the six planes, each a button with its name,
// its plane banking to and fro, and a lock mark while it is still locked.
// An open plane becomes the selected plane and leads to level selection; the
// back button and the back key return to the main menu.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHostControls.h"

class CSelectLayer : public engine::Layer, public CDumpable, public CHostControls {
public:
    static constexpr int kPlaneCount = 6;

    // Builds the layer and runs its set-up; null when the set-up fails.
    static std::shared_ptr<CSelectLayer> create();

    // Plane index n (a PLAYER_KINDS value) is open when n <= the stored "PlaneUnlock".
    static bool isPlaneOpen(int n);

    void addPlaneUI(const std::string& animationName, engine::Menu& menu);
    void addAnimation(engine::MenuItem& button, const std::string& animationName);
    void setPlaneLock();
    void selectPlaneCall(engine::MenuItem* sender);
    void toMainCall(engine::MenuItem* sender);
    void BackKeyClicked();
    void onBackKey() override { BackKeyClicked(); }

    // Enter takes the selected plane (the first one when that one is locked).
    engine::MenuItemPtr naturalFocus() const override;
    void onEnter() override { takeHostControls(*this); }
    void dumpState(skybolt::JsonWriter& out) const override;

protected:
    virtual bool init();

private:
    std::string prefix_;
    // Children of this layer, held weakly: the tree owns them.
    std::vector<std::weak_ptr<engine::MenuItem>> planes_;
    std::weak_ptr<engine::MenuItem> backButton_;
    std::vector<std::weak_ptr<engine::Sprite>> locks_;
};
