/*
 * Shows the mission briefing and, over it, a panel for spreading upgrade points, and switches
 * between the two with state_ and setPanelShown. Two copies of the points carry the editing:
 * committed_ mirrors what CGlobalData holds, and working_ takes the changes made by the add and
 * reduce buttons. Opening the panel copies committed_ into working_, each accepted tap changes
 * working_ and redraws the bars and numbers, and only saving copies working_ back and on into
 * CGlobalData. The widgets are held weakly, so the code locks them before use and skips those that
 * are gone.
 */
#include "game/menus/CMissionLayer.h"

#include <cstdio>

#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "game/menus/MenuArt.h"
#include "game/state/CGlobalData.h"
#include "game/state/LanguagePrefix.h"
#include "game/state/Music.h"

namespace {

// Each point of an attribute fills 5 % of its bar.
constexpr float kPercentPerPoint = 100.f / CMissionLayer::kMaxAttribute;
// Row heights of speed, armour, attack and bonus, as fractions of the window height.
constexpr float kRowY[CMissionLayer::ATTR_COUNT] = {0.49f, 0.39f, 0.29f, 0.19f};
// Keys of the state dump, in the order of Attribute, since dumpState indexes them by it.
constexpr const char* kAttributeNames[CMissionLayer::ATTR_COUNT] = {"speed", "armor", "attack", "bonus"};

// Pads to two digits, so 7 gives "07" and the labels keep their width; a value of 100 or more
// would come out with three.
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The braces fill Configuration by position: the free points first, then the levels in the order
// of Attribute. A change in that enum has to be followed here.
CMissionLayer::Configuration storedConfiguration() {
    const CGlobalData* g = CGlobalData::getSingleton();
    return {g->playerPoint, {g->speedLevel, g->armorLevel, g->attackLevel, g->bonusLevel}};
}

}  // namespace

// Adding or taking a point moves it between free and one attribute, so this sum stays the same
// during editing. For example, 3 free points with levels 2, 1, 0 and 4 make 10, and spending one
// on speed gives 2 + 3 + 1 + 0 + 4, again 10.
int CMissionLayer::Configuration::total() const {
    int sum = free;
    for (int v : attributes) sum += v;
    return sum;
}

// init is virtual and therefore runs after construction; called from the constructor, it would not
// reach an override in a derived class.
std::shared_ptr<CMissionLayer> CMissionLayer::create() {
    auto layer = std::make_shared<CMissionLayer>();
    return layer->init() ? layer : nullptr;
}

// committed_ is declared before working_ and so is initialised first, which makes it valid to copy
// from here.
CMissionLayer::CMissionLayer() : committed_(storedConfiguration()), working_(committed_) {}

bool CMissionLayer::init() {
    prefix_ = languagePrefix();
    addChild(menus::menuBackground(true));
    buildBriefing();
    buildPanel();
    // Has to follow both build steps: it works through the weak references they set and would do
    // nothing while those are empty.
    setPanelShown(false);
    state_ = STATE_BRIEFING;
    Music::playMainUIBgMusic();
    setBackKeyEnabled(true);
    return true;
}

void CMissionLayer::buildBriefing() {
    auto menu = engine::Menu::create();
    char name[32];
    // Level 3 gives the prefix followed by "Mission03.png". The buffer takes 31 characters, which
    // bounds the length of the prefix.
    std::snprintf(name, sizeof name, "%sMission%02d.png", prefix_.c_str(), CGlobalData::getSingleton()->levelNumber);
    menu->addChild(menus::pictureItem(name));  // the briefing itself: a picture without an action

    auto start = menus::pictureItem(prefix_ + "StartGame.png", engine::weakCall(this, &CMissionLayer::CallstartGame));
    start->setPosition(menus::lowerLeftOffset(start->contentSize()));
    auto adjust = menus::pictureItem(prefix_ + "AdjustFighter.png",
                                     engine::weakCall(this, &CMissionLayer::adjustFighterCall));
    adjust->setPosition(menus::lowerRightOffset(adjust->contentSize()));
    menu->addChild(start);
    menu->addChild(adjust);
    startButton_ = start;
    addChild(menu);
    briefingMenu_ = menu;
}

void CMissionLayer::buildPanel() {
    const engine::Size win = engine::kScreenSize;
    auto panel = engine::Node::create();
    auto background = engine::Sprite::createWithFrameName(prefix_ + "ConfigBG.png");
    // Subtracting half the picture's height puts its top edge, not its centre, at 90 % of the
    // window height.
    background->setPosition(win.width / 2, 0.9f * win.height - background->contentSize().height / 2);
    panel->addChild(background);
    // This menu is a child of the panel, so hiding the panel hides its buttons too; whether they
    // react is switched separately in setPanelShown.
    auto menu = engine::Menu::create();
    panel->addChild(menu);
    addChild(panel);
    panel_ = panel;
    panelMenu_ = menu;

    auto back = menus::pictureItem(prefix_ + "Back.png", engine::weakCall(this, &CMissionLayer::CalltoMission));
    back->setPosition(menus::lowerLeftOffset(back->contentSize()));
    auto save = menus::pictureItem(prefix_ + "Save.png", engine::weakCall(this, &CMissionLayer::CallsaveSet));
    save->setPosition(menus::lowerRightOffset(save->contentSize()));
    menu->addChild(back);
    menu->addChild(save);
    saveButton_ = save;

    auto total = menus::numberLabel("00");
    total->setPosition(win.width / 2, 0.734f * win.height);
    auto free = menus::numberLabel("00");
    free->setPosition(win.width / 2, 0.686f * win.height);
    panel->addChild(total);
    panel->addChild(free);
    totalLabel_ = total;
    freeLabel_ = free;

    using Call = void (CMissionLayer::*)(engine::MenuItem*);
    // A menu callback receives only the tapped item, so each attribute has its own pair of
    // methods. Both tables are indexed by Attribute, like kRowY and bars_, and must keep its
    // order.
    const Call adds[ATTR_COUNT] = {&CMissionLayer::CalladdSpeed, &CMissionLayer::CalladdArmor,
                                   &CMissionLayer::CalladdAttack, &CMissionLayer::CalladdBonus};
    const Call reduces[ATTR_COUNT] = {&CMissionLayer::CallreduceSpeed, &CMissionLayer::CallreduceArmor,
                                      &CMissionLayer::CallreduceAttack, &CMissionLayer::CallreduceBonus};
    for (int a = 0; a < ATTR_COUNT; ++a) {
        const float y = kRowY[a] * win.height;
        auto row = engine::Sprite::createWithFrameName("Property_BG.png");
        row->setPosition(win.width / 2, y);
        panel->addChild(row);

        auto bar = engine::ProgressBar::createWithFrameName("Property_Top.png");
        // Midpoint and anchor at the left edge, with change along x only, make the bar grow from
        // left to right.
        bar->setMidpoint({0.f, 0.5f});
        bar->setAnchorPoint({0.f, 0.5f});
        bar->setBarChangeRate({1.f, 0.f});
        bar->setPosition(0.f, bar->contentSize().height / 2);
        bar->setPercentage(static_cast<float>(committed_.attributes[a]) * kPercentPerPoint);
        row->addChild(bar);
        bars_[a] = bar;

        const float b = row->contentSize().width;
        auto reduce = menus::pictureItem("Reduce.png", engine::weakCall(this, reduces[a]));
        auto add = menus::pictureItem("Add.png", engine::weakCall(this, adds[a]));
        const float r = reduce->contentSize().width;
        // Rows are placed from the window's corner but menu items from its centre, hence the
        // subtracted half height: the speed row at 0.49 of the height becomes an offset of -0.01.
        // Half the row plus half a button sets each button right against the row's end. The width
        // of the reduce picture serves for both sides.
        reduce->setPosition(-b / 2 - r / 2, y - win.height / 2);
        add->setPosition(b / 2 + r / 2, y - win.height / 2);
        menu->addChild(reduce);
        menu->addChild(add);
    }
}

// Keeps exactly one of the two menus active, so a tap on the panel cannot also start the battle
// from the briefing beneath it.
void CMissionLayer::setPanelShown(bool shown) {
    if (auto menu = briefingMenu_.lock()) {
        menu->setVisible(!shown);
        menu->setEnabled(!shown);
    }
    if (auto menu = panelMenu_.lock()) menu->setEnabled(shown);
    menus::setShown(panel_, shown);
}

// Redraws all four bars from working_, so callers need not say which attribute changed.
void CMissionLayer::showBars() {
    for (int a = 0; a < ATTR_COUNT; ++a)
        if (auto bar = bars_[a].lock()) bar->setPercentage(static_cast<float>(working_.attributes[a]) * kPercentPerPoint);
}

void CMissionLayer::setPointConfigure() {
    if (auto label = totalLabel_.lock()) label->setString(twoDigits(working_.total()));
    if (auto label = freeLabel_.lock()) label->setString(twoDigits(working_.free));
}

void CMissionLayer::adjustFighterCall(engine::MenuItem*) {
    Music::playClickEffect();
    state_ = STATE_CONFIGURING;
    setPanelShown(true);
    // Drops whatever an earlier visit left unsaved. The copy must come before the two redraws,
    // which read working_.
    working_ = committed_;
    showBars();
    setPointConfigure();
}

// Spends one free point on the attribute. With one free point and speed at 19, a tap leaves 0 free
// and speed at 20; the next tap fails both tests and changes nothing.
void CMissionLayer::addPoint(Attribute a) {
    int& value = working_.attributes[a];
    if (working_.free <= 0 || value >= kMaxAttribute) return;
    ++value;
    --working_.free;
    showBars();
    setPointConfigure();
}

// Returns one point to the free ones. An attribute at 0 is left alone, so no point can be gained
// from nothing.
void CMissionLayer::takePoint(Attribute a) {
    int& value = working_.attributes[a];
    if (value <= 0) return;
    --value;
    ++working_.free;
    showBars();
    setPointConfigure();
}

// The fields of CGlobalData are set before saveFighterConfigure, which gets no arguments and so
// depends on them being up to date.
void CMissionLayer::CallsaveSet(engine::MenuItem*) {
    Music::playClickEffect();
    state_ = STATE_BRIEFING;
    setPanelShown(false);
    committed_ = working_;
    CGlobalData* g = CGlobalData::getSingleton();
    g->playerPoint = committed_.free;
    g->speedLevel = committed_.attributes[ATTR_SPEED];
    g->armorLevel = committed_.attributes[ATTR_ARMOR];
    g->attackLevel = committed_.attributes[ATTR_ATTACK];
    g->bonusLevel = committed_.attributes[ATTR_BONUS];
    g->saveFighterConfigure();
}

// Nothing is rolled back here: working_ keeps the abandoned changes, visible in the state dump,
// until adjustFighterCall overwrites it.
void CMissionLayer::CalltoMission(engine::MenuItem*) {
    Music::playClickEffect();
    state_ = STATE_BRIEFING;
    setPanelShown(false);
}

void CMissionLayer::CallstartGame(engine::MenuItem*) {
    Music::playClickEffect();
    menus::openScreen(skybolt::Screen::Battle);
}

// Any state but configuring leads to the start button; the result is null if the button no longer
// exists.
engine::MenuItemPtr CMissionLayer::naturalFocus() const {
    return (state_ == STATE_CONFIGURING ? saveButton_ : startButton_).lock();
}

// Leaves the screen even while the panel is open; unsaved points are lost then, because they live
// only in working_.
void CMissionLayer::BackKeyClicked() {
    Music::playClickEffect();
    menus::openScreen(skybolt::Screen::MainMenu);
}

// Writes both configurations, so that unsaved changes show as a difference between "committed" and
// "working". Their totals agree, as editing only moves points.
void CMissionLayer::dumpState(skybolt::JsonWriter& out) const {
    out.field("screen", state_);
    out.field("level", CGlobalData::getSingleton()->levelNumber);
    auto write = [&](const char* name, const Configuration& c) {
        out.key(name).beginObject();
        out.field("free", c.free);
        for (int a = 0; a < ATTR_COUNT; ++a) out.field(kAttributeNames[a], c.attributes[a]);
        out.field("total", c.total());
        out.endObject();
    };
    write("committed", committed_);
    write("working", working_);
}
