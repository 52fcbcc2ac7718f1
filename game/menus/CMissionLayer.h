#pragma once
// The last screen before a battle: the current level's briefing with a start
// button and an adjust button. Adjusting opens the fighter configuration,
// where free upgrade points move between speed, armour, attack and bonus
// (0-20 each, drawn as bars); save commits and stores them, the panel's back
// button drops the changes. The back key returns to the main menu.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressBar.h"
#include "game/rules/CDumpable.h"
#include "game/rules/CHostControls.h"
#include "game/state/CGlobalData.h"

class CMissionLayer : public engine::Layer, public CDumpable, public CHostControls {
public:
    enum ScreenState { STATE_CONSTRUCTED = 0, STATE_BRIEFING = 1, STATE_CONFIGURING = 2 };
    enum Attribute { ATTR_SPEED = 0, ATTR_ARMOR, ATTR_ATTACK, ATTR_BONUS, ATTR_COUNT };
    static constexpr int kMaxAttribute = CGlobalData::kMaxUpgradeLevel;

    // Free points and the four attributes, in the order of Attribute.
    struct Configuration {
        int free = 0;
        std::array<int, ATTR_COUNT> attributes{};
        int total() const;
    };

    // Builds the layer and runs its set-up; null when the set-up fails.
    static std::shared_ptr<CMissionLayer> create();
    CMissionLayer();

    int screenState() const { return state_; }
    const Configuration& committed() const { return committed_; }
    const Configuration& working() const { return working_; }

    void CallstartGame(engine::MenuItem* sender);
    void adjustFighterCall(engine::MenuItem* sender);
    void CalltoMission(engine::MenuItem* sender);
    void CallsaveSet(engine::MenuItem* sender);
    void CalladdSpeed(engine::MenuItem*) { addPoint(ATTR_SPEED); }
    void CallreduceSpeed(engine::MenuItem*) { takePoint(ATTR_SPEED); }
    void CalladdArmor(engine::MenuItem*) { addPoint(ATTR_ARMOR); }
    void CallreduceArmor(engine::MenuItem*) { takePoint(ATTR_ARMOR); }
    void CalladdAttack(engine::MenuItem*) { addPoint(ATTR_ATTACK); }
    void CallreduceAttack(engine::MenuItem*) { takePoint(ATTR_ATTACK); }
    void CalladdBonus(engine::MenuItem*) { addPoint(ATTR_BONUS); }
    void CallreduceBonus(engine::MenuItem*) { takePoint(ATTR_BONUS); }
    void setPointConfigure();
    void BackKeyClicked();
    void onBackKey() override { BackKeyClicked(); }

    // Enter starts the battle, or saves the configuration while its panel is open.
    engine::MenuItemPtr naturalFocus() const override;
    void onEnter() override { takeHostControls(*this); }
    void dumpState(skybolt::JsonWriter& out) const override;

protected:
    virtual bool init();

private:
    void buildBriefing();
    void buildPanel();
    void addPoint(Attribute a);
    void takePoint(Attribute a);
    void showBars();
    void setPanelShown(bool shown);

    std::string prefix_;
    // Children of this layer, held weakly: the tree owns them.
    std::weak_ptr<engine::Menu> briefingMenu_, panelMenu_;
    std::weak_ptr<engine::MenuItem> startButton_, saveButton_;
    std::weak_ptr<engine::Node> panel_;
    std::weak_ptr<engine::LabelAtlas> totalLabel_, freeLabel_;
    std::array<std::weak_ptr<engine::ProgressBar>, ATTR_COUNT> bars_;
    int state_ = STATE_CONSTRUCTED;
    Configuration committed_, working_;
};
