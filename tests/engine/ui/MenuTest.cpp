/*
 * Sends finger events through the shared dispatcher to a menu in a running scene and checks which
 * item reacts, which picture it shows and when its callback runs. The fixture builds one item
 * whose callback appends its sender to a vector, so an empty vector means that nothing fired.
 * Touches are given in screen coordinates, while item positions are offsets from the menu's own
 * place at (240, 400). The layout test needs no scene, and the last test is about ownership: a
 * callback that keeps its own layer alive.
 */
#include "engine/ui/Menu.h"

#include <gtest/gtest.h>

#include "engine/ui/MenuItemToggle.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/LiveNodes.h"

using namespace engine;
using uitest::tap;

namespace {

class MenuTouch : public ::testing::Test {
protected:
    void SetUp() override {
        liveNodes.start();
        uitest::registerFixtureFrames();
        scene = uitest::runFreshScene();
        item = MenuItem::create("t_normal.png", "t_selected.png", "t_disabled.png",
                                [this](MenuItem* sender) { senders.push_back(sender); });
        item->setPosition(-100, 200);  // box (120..160, 590..610) on screen
        menu = Menu::create({item});
        scene->addChild(menu);
    }
    // The fixture's own pointers must go before the leak check, because a node they still held
    // would count as alive.
    void TearDown() override {
        scene.reset();
        menu.reset();
        item.reset();
        liveNodes.expectNoneLeaked();
        InputDispatcher::shared().reset();
        Director::shared().reset();
    }
    InputDispatcher& input() { return InputDispatcher::shared(); }

    ScenePtr scene;
    LiveNodes liveNodes;
    MenuPtr menu;
    MenuItemPtr item;
    // Raw pointers, good for comparing addresses only; they do not keep an item alive.
    std::vector<MenuItem*> senders;
};

}  // namespace

TEST_F(MenuTouch, SitsAtScreenCentreWithItemsByOffset) {
    EXPECT_EQ(menu->position(), Vec2(240, 400));
    EXPECT_EQ(item->worldBoundingBox(), Rect(120, 590, 40, 20));
}

TEST_F(MenuTouch, ReleaseOnItemRunsCallbackOnceWithSender) {
    input().touchBegan(1, {140, 600});
    EXPECT_EQ(item->frameName(), "t_selected.png");
    EXPECT_TRUE(senders.empty());  // nothing until the finger lifts
    // One unit inside the right and upper edges (160, 610), so the release need not be where the
    // press was, only within the box.
    input().touchEnded(1, {159, 609});
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], item.get());
    EXPECT_EQ(item->frameName(), "t_normal.png");
}

TEST_F(MenuTouch, SlidingOffAndBackShowsPictureReleaseOutsideDoesNothing) {
    input().touchBegan(1, {140, 600});
    input().touchMoved(1, {300, 600});
    EXPECT_EQ(item->frameName(), "t_normal.png");
    input().touchMoved(1, {141, 601});
    EXPECT_EQ(item->frameName(), "t_selected.png");
    // The last move was back on the item, so it is the release point that decides here, not the
    // last move.
    input().touchEnded(1, {300, 600});
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(item->frameName(), "t_normal.png");

    // A cancel ends the touch without a callback even though the finger is still over the item.
    input().touchBegan(2, {140, 600});
    input().touchCancelled(2, {140, 600});
    EXPECT_TRUE(senders.empty());
}

TEST_F(MenuTouch, DisabledHiddenOrMenuOffItemsIgnoreTouches) {
    // This layer claims whatever reaches it, so each tap the menu leaves alone adds a "began" and
    // an "ended": 3 taps x 2 = 6 events.
    auto behind = uitest::touchLayer();
    scene->addChild(behind, -1);
    item->setEnabled(false);
    EXPECT_EQ(item->frameName(), "t_disabled.png");
    tap({140, 600});
    item->setEnabled(true);
    item->setVisible(false);
    tap({140, 600});
    item->setVisible(true);
    menu->setEnabled(false);
    tap({140, 600});
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(behind->events.size(), 6u);  // the layer got all three taps
}

TEST_F(MenuTouch, ItemDisabledDuringTouchDoesNotFire) {
    input().touchBegan(1, {140, 600});
    // The press was accepted while the item was enabled, so the enabled state has to count again
    // at the release.
    item->setEnabled(false);
    input().touchEnded(1, {140, 600});
    EXPECT_TRUE(senders.empty());
}

TEST_F(MenuTouch, SecondFingerIsNotTakenWhileOneIsDown) {
    input().touchBegan(1, {140, 600});
    input().touchBegan(2, {145, 600});
    // No other layer here could claim finger 2, so it stays inactive once the menu refuses it.
    EXPECT_FALSE(input().isTouchActive(2));
    input().touchEnded(1, {140, 600});
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(MenuTouch, TopmostOverlappingItemWins) {
    std::vector<int> hits;
    auto under = MenuItem::create("t_normal.png", "", "", [&](MenuItem*) { hits.push_back(1); });
    auto over = MenuItem::create("t_normal.png", "", "", [&](MenuItem*) { hits.push_back(2); });
    under->setPosition(0, -200);
    over->setPosition(10, -200);
    // The upper item is added first, so insertion order would pick the wrong one; the z value
    // decides. The boxes span x 220 to 260 (under) and 230 to 270 (over), and the tap at 235 lies
    // in both.
    menu->addChild(over, 1);
    menu->addChild(under, 0);
    tap({235, 200});  // inside both
    EXPECT_EQ(hits, std::vector<int>{2});
    // A missing selected picture keeps the normal one showing.
    input().touchBegan(1, {250, 200});
    EXPECT_EQ(over->frameName(), "t_normal.png");
    input().touchCancelled(1, {250, 200});
}

TEST_F(MenuTouch, ItemWithoutCallbackStillTakesTheTouch) {
    auto behind = uitest::touchLayer();
    scene->addChild(behind, -1);
    item->setCallback({});
    tap({140, 600});
    // Nothing reached the layer behind, so the item swallowed the tap although it had nothing to
    // call.
    EXPECT_TRUE(behind->events.empty());
}

TEST_F(MenuTouch, ToggleStepsThroughSubItemsThenCallsBack) {
    std::vector<int> seen;
    // The sub-items have no callbacks of their own; the toggle passes itself as the sender, which
    // makes the static_cast valid.
    auto toggle = MenuItemToggle::create(
        {MenuItem::create("t_normal.png", "", ""), MenuItem::create("t_small.png", "", ""),
         MenuItem::create("t_disabled.png", "", "")},
        [&](MenuItem* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->selectedIndex()); });
    toggle->setPosition(0, -300);  // centre (240, 100)
    menu->addChild(toggle);
    EXPECT_EQ(toggle->selectedIndex(), 0);
    tap({240, 100});
    EXPECT_EQ(toggle->frameName(), "t_small.png");
    // The toggle takes on the size of the sub-item showing. Its centre stays put, so the next taps
    // still hit the smaller box.
    EXPECT_EQ(toggle->contentSize(), Size(20, 10));
    tap({240, 100});
    tap({240, 100});
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));  // wraps, index already switched

    toggle->setSelectedIndex(1);
    toggle->setSelectedIndex(7);  // out of range: ignored
    EXPECT_EQ(toggle->selectedIndex(), 1);
    EXPECT_EQ(seen.size(), 3u);   // setting it from code does not call back
    toggle->setEnabled(false);
    tap({240, 100});
    EXPECT_EQ(toggle->selectedIndex(), 1);
}

TEST(MenuLayout, AlignVerticallyAndHorizontallyCentreTheItems) {
    uitest::registerFixtureFrames();
    auto a = MenuItem::create("t_normal.png", "", "");   // 40 x 20
    auto b = MenuItem::create("t_small.png", "", "");    // 20 x 10
    auto menu = Menu::create({a, b});
    menu->alignItemsVertically(10);
    EXPECT_EQ(a->position(), Vec2(0, 10));   // total 40: top item's centre 10 below +20
    // The first item's lower edge is at 0; the gap of 10 and half of this item's height give 0 -
    // 10 - 5 = -15.
    EXPECT_EQ(b->position(), Vec2(0, -15));
    menu->alignItemsHorizontally(10);
    // The row runs from -35 to 35: the first centre is -35 + 20 = -15, the second -35 + 40 + 10 +
    // 10 = 25.
    EXPECT_EQ(a->position(), Vec2(-15, 0));  // total 70
    EXPECT_EQ(b->position(), Vec2(25, 0));
}

// A layer whose item's call-back holds the layer itself: replacing the scene
// cleans the item up and with it the call-back, so the layer can go (the
// fixture's leak check fails otherwise).
TEST_F(MenuTouch, CallBackHoldingItsLayerDiesWithTheScene) {
    auto layer = Layer::create();
    std::weak_ptr<Layer> watch = layer;
    // The captured pointer closes a ring: layer, menu, item, callback, layer. Dropping outside
    // references cannot free it; the callback itself has to be released.
    auto own = MenuItem::create("t_normal.png", "t_selected.png", "t_disabled.png",
                                [layer](MenuItem*) { layer->setTag(1); });
    layer->addChild(Menu::create({own}));
    scene->addChild(layer);
    own.reset();
    layer.reset();
    Director::shared().replaceScene(Scene::create());
    Director::shared().drawFrame(1.f / 60.f);
    // The fixture still refers to the old scene, which has the layer among its children, so this
    // goes before the weak pointer is checked.
    scene.reset();
    menu.reset();
    item.reset();
    EXPECT_TRUE(watch.expired());
}
