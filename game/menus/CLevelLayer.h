#pragma once
// Level selection: a column of the seven campaign levels and the endless
// level. Which campaign levels are open depends on the selected plane's own
// progress; the endless level is always open. An open level becomes the
// current level and leads to its mission briefing; the back button and the
// back key return to plane selection.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHostControls.h"

class CLevelLayer : public engine::Layer, public CDumpable, public CHostControls {
public:
    // Builds the layer and runs its set-up; null when the set-up fails.
    static std::shared_ptr<CLevelLayer> create();

    // Level index i is open for the selected plane when i <= its unlocked
    // level index, and the endless level always.
    static bool isLevelOpen(int i);

    void addLevelToUI(engine::Menu& menu);
    void setLevelLock();
    // The level's stars earned (0-3) as marks on its button (desktop).
    static void addStarMarks(engine::Node& button, int earned);
    void CallselectLevel(engine::MenuItem* sender);
    void CalltoPlayer(engine::MenuItem* sender);
    void ClickKeyBack();
    void onBackKey() override { ClickKeyBack(); }

    // The keyboard focus starts on the first open campaign level without stars.
    engine::MenuItemPtr naturalFocus() const override;
    void onEnter() override { takeHostControls(*this); }
    void dumpState(skybolt::JsonWriter& out) const override;

protected:
    virtual bool init();

private:
    std::string prefix_;
    // Children of this layer, held weakly: the tree owns them.
    std::vector<std::weak_ptr<engine::MenuItem>> levels_;
    std::weak_ptr<engine::MenuItem> backButton_;
    std::vector<std::weak_ptr<engine::Sprite>> locks_;
};
