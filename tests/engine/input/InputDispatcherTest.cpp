/*
 * Checks how touches, tilt and the back key get from the shared dispatcher to layers and menus in
 * the running scene. Tests build a small tree, send events through tap or straight to the
 * dispatcher with a touch id, and compare the event names that the layers noted. A touch is
 * offered when it begins, and only receivers that claim it then get its later events under the
 * same id. Several tests change the tree in the middle of delivery. Dispatcher and director
 * outlive a test, so the fixture resets both.
 */
#include "engine/input/InputDispatcher.h"

#include <gtest/gtest.h>

#include "engine/ui/Menu.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/LiveNodes.h"

using namespace engine;
using uitest::RecordingLayer;
using uitest::tap;
using uitest::touchLayer;

namespace {

class InputDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::registerFixtureFrames();
        // Counting starts before the scene is made, so the scene and all that a test adds to it
        // fall under the leak check.
        liveNodes.start();
        scene = uitest::runFreshScene();
    }
    void TearDown() override {
        scene.reset();
        liveNodes.expectNoneLeaked();
        InputDispatcher::shared().reset();
        Director::shared().reset();
        // A receiver still listed after the resets would be offered touches in the next test.
        EXPECT_EQ(InputDispatcher::shared().receiverCount(), 0u);
    }
    using Events = std::vector<std::string>;
    ScenePtr scene;
    LiveNodes liveNodes;
};

// A 40 x 20 item at the screen centre: box (220..260, 390..410).
MenuItemPtr centreItem(int* taps) {
    // The callback keeps the bare pointer, so the caller's counter must outlive any tap the item
    // can still get.
    return MenuItem::create("t_normal.png", "t_selected.png", "t_disabled.png",
                            [taps](MenuItem*) { ++*taps; });
}

}  // namespace

TEST_F(InputDispatch, MenuTakesTouchBeforeAnyLayerAndLayerGetsTheRest) {
    auto layer = touchLayer(-1000);  // even a very early layer comes after menus
    int taps = 0;
    auto menu = Menu::create({centreItem(&taps)});
    layer->addChild(menu);
    scene->addChild(layer);

    tap({240, 400});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(layer->events.empty());

    tap({100, 100});  // off the item: the layer's
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(layer->events, (Events{"began", "ended"}));
}

TEST_F(InputDispatch, OrderByPriorityThenTopmostAndSwallowing) {
    auto low = touchLayer(5), early = touchLayer(-1), bottom = touchLayer(5);
    scene->addChild(bottom, 0);
    scene->addChild(low, 1);  // same priority as bottom, drawn above it
    scene->addChild(early, 0);
    std::vector<RecordingLayer*> order;
    for (RecordingLayer* l : {low.get(), early.get(), bottom.get()}) {
        // With no claims the offer runs through all three layers, which shows the full order: -1
        // first, then the two at 5, the one with the higher z leading.
        l->claim = false;
        l->onBegan = [&order, l] { order.push_back(l); };
    }
    tap({10, 10});
    EXPECT_EQ(order, (std::vector<RecordingLayer*>{early.get(), low.get(), bottom.get()}));

    // A swallowing claim ends the offer; a non-swallowing one passes it on.
    order.clear();
    early->claim = true;
    early->setSwallowsTouches(false);
    low->claim = true;
    // The early layer claims without swallowing, so the offer goes on to low, which claims and
    // ends it. Both then follow touch 7 to its end, and bottom keeps only the "began" from the tap
    // above.
    InputDispatcher::shared().touchBegan(7, {10, 10});
    InputDispatcher::shared().touchMoved(7, {20, 20});
    InputDispatcher::shared().touchEnded(7, {20, 20});
    EXPECT_EQ(order, (std::vector<RecordingLayer*>{early.get(), low.get()}));
    EXPECT_EQ(early->events.back(), "ended");
    EXPECT_EQ(low->events.back(), "ended");
    EXPECT_EQ(bottom->events, (Events{"began"}));
    EXPECT_FALSE(InputDispatcher::shared().isTouchActive(7));
}

TEST_F(InputDispatch, HiddenOrDisabledReceiversAreSkipped) {
    // Three separate reasons to be skipped: the layer is hidden, its touch is switched off, or an
    // ancestor is hidden. Visibility must therefore be checked up through the parents, not just on
    // the receiver.
    auto hidden = touchLayer(-1), off = touchLayer(-2), inner = touchLayer(0);
    hidden->setVisible(false);
    off->setTouchEnabled(false);
    auto holder = Node::create();
    holder->setVisible(false);
    holder->addChild(inner);  // visible itself, hidden through its parent
    scene->addChild(hidden);
    scene->addChild(off);
    scene->addChild(holder);
    tap({10, 10});
    EXPECT_TRUE(hidden->events.empty());
    EXPECT_TRUE(off->events.empty());
    EXPECT_TRUE(inner->events.empty());
}

TEST_F(InputDispatch, TouchesArriveWhileDirectorIsPaused) {
    auto layer = touchLayer();
    scene->addChild(layer);
    Director::shared().pause();
    tap({10, 10});
    EXPECT_EQ(layer->events, (Events{"began", "ended"}));
}

TEST_F(InputDispatch, HandlerRemovingItselfOrTheNextReceiverIsSafe) {
    auto first = touchLayer(0), second = touchLayer(1), third = touchLayer(2);
    scene->addChild(first);
    scene->addChild(second);
    scene->addChild(third);
    first->claim = false;
    // The handler reaches the layers through weak pointers; a strong one to first, stored in its
    // own callback, would form a cycle and keep it alive.
    std::weak_ptr<RecordingLayer> weakFirst = first, weakSecond = second;
    first->onBegan = [&] {
        weakSecond.lock()->removeFromParent();  // the next in line goes away
        weakFirst.lock()->removeFromParent();   // and so does the handler itself
    };
    first.reset();  // the tree held the only other references
    second.reset();
    // A layer from touchLayer claims and swallows by default, so third can get this touch only if
    // second, removed before its turn, is really passed over. Both removed layers must be gone
    // once the call returns, so delivery may not leave references behind.
    InputDispatcher::shared().touchBegan(1, {10, 10});
    EXPECT_TRUE(weakFirst.expired());
    EXPECT_TRUE(weakSecond.expired());
    EXPECT_EQ(third->events, (Events{"began"}));
}

TEST_F(InputDispatch, ClaimantRemovedMidTouchGetsNoMoreEvents) {
    auto layer = touchLayer();
    scene->addChild(layer);
    InputDispatcher::shared().touchBegan(3, {10, 10});
    // The test still holds the layer, so its silence comes from leaving the scene and not from
    // being destroyed.
    layer->removeFromParent();
    InputDispatcher::shared().touchMoved(3, {11, 11});
    InputDispatcher::shared().touchEnded(3, {11, 11});
    EXPECT_EQ(layer->events, (Events{"began"}));
}

TEST_F(InputDispatch, MenuCallbackReplacingSceneAndRemovingItsMenu) {
    auto layer = touchLayer();
    int taps = 0;
    MenuItemPtr item = centreItem(&taps);
    std::weak_ptr<MenuItem> weakItem = item;
    std::weak_ptr<Layer> weakLayer = layer;
    // This replaces the counting callback from centreItem, hence its own increment. It takes apart
    // everything around the running handler: the menu that holds the sender, the scene and the
    // layer.
    item->setCallback([&](MenuItem* sender) {
        ++taps;
        sender->parent()->removeFromParent();  // the menu, with the sender in it
        Director::shared().replaceScene(Scene::create());
        weakLayer.lock()->removeFromParent();
    });
    layer->addChild(Menu::create({item}));
    scene->addChild(layer);
    // From here the tree holds the item and the layer, so the expiry checks after the tap show
    // that the dispatcher kept neither.
    item.reset();
    layer.reset();
    tap({240, 400});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(weakItem.expired());
    EXPECT_TRUE(weakLayer.expired());
    Director::shared().drawFrame(1.f / 60.f);
    // The fixture still holds the old scene, so the new one cannot have the same address and the
    // comparison is meaningful.
    EXPECT_NE(Director::shared().runningScene(), scene);
}

TEST_F(InputDispatch, UnclaimedTouchAndUnknownIdsAreIgnored) {
    auto layer = touchLayer();
    layer->claim = false;
    scene->addChild(layer);
    // The offer itself is noted as "began", but without a claim the touch does not become active,
    // so the move for id 1 finds no taker. Id 42 never began at all.
    InputDispatcher::shared().touchBegan(1, {10, 10});
    EXPECT_FALSE(InputDispatcher::shared().isTouchActive(1));
    InputDispatcher::shared().touchMoved(1, {10, 10});
    InputDispatcher::shared().touchEnded(42, {10, 10});
    EXPECT_EQ(layer->events, (Events{"began"}));
}

TEST_F(InputDispatch, RepeatedDownCancelsTheLostTouchFirst) {
    auto layer = touchLayer();
    scene->addChild(layer);
    InputDispatcher::shared().touchBegan(1, {10, 10});
    // A second begin with an id still in use means the end was lost. The old claim is closed with
    // "cancelled" before the new offer, so the layer never holds two touches under one id.
    InputDispatcher::shared().touchBegan(1, {30, 30});
    EXPECT_EQ(layer->events, (Events{"began", "cancelled", "began"}));
}

TEST_F(InputDispatch, TiltGoesToEveryListenerBackKeyToTheTopmost) {
    auto a = std::make_shared<RecordingLayer>(), b = std::make_shared<RecordingLayer>(),
         deaf = std::make_shared<RecordingLayer>();
    for (auto& l : {a, b}) {
        l->setAccelerometerEnabled(true);
        l->setBackKeyEnabled(true);
    }
    b->setVisible(false);  // hidden layers still listen
    scene->addChild(a, 0);
    scene->addChild(b, 1);
    // The highest layer has neither input enabled, so the back key must pass it by and go to b,
    // the topmost of those that listen; a, below b, gets only the tilt.
    scene->addChild(deaf, 2);
    InputDispatcher::shared().acceleration({0.5, 0.25, 0, 1});
    InputDispatcher::shared().backKey();
    EXPECT_EQ(a->events, (Events{"tilt 0.500000"}));
    EXPECT_EQ(b->events, (Events{"tilt 0.500000", "back"}));
    EXPECT_TRUE(deaf->events.empty());
}

TEST_F(InputDispatch, ModalPanelHidesWhatIsDrawnUnderItButNotItsOwnMenu) {
    auto screen = touchLayer();
    int screenTaps = 0, panelTaps = 0;
    screen->addChild(Menu::create({centreItem(&screenTaps)}));
    scene->addChild(screen, 0);

    auto panel = touchLayer();
    panel->setModal(true);
    auto panelItem = centreItem(&panelTaps);
    // The position is relative to the screen centre, so 100 up moves the item from y = 400 to y =
    // 500, clear of the screen's button.
    panelItem->setPosition(0, 100);  // box (220..260, 490..510)
    panel->addChild(Menu::create({panelItem}));
    scene->addChild(panel, 1);

    // Menus normally come before layers, yet the modal panel shuts out the button drawn beneath it
    // and takes the touch itself.
    tap({240, 400});  // the screen's button, under the panel
    EXPECT_EQ(screenTaps, 0);
    EXPECT_EQ(panel->events, (Events{"began", "ended"}));
    EXPECT_TRUE(screen->events.empty());
    tap({240, 500});  // the panel's own button
    EXPECT_EQ(panelTaps, 1);

    // Hiding is enough to lift the block; the panel stays in the scene and is still set modal.
    panel->setVisible(false);  // closed: the screen works again
    tap({240, 400});
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(InputDispatch, ReceiversJoinAndLeaveWithTheRunningScene) {
    const std::size_t base = InputDispatcher::shared().receiverCount();  // none: a plain scene
    auto layer = touchLayer();
    int taps = 0;
    layer->addChild(Menu::create({centreItem(&taps)}));
    EXPECT_EQ(InputDispatcher::shared().receiverCount(), base);  // not in the scene yet
    scene->addChild(layer);
    // The layer and the menu inside it count separately, and both join when their branch enters
    // the running scene, not when they are created.
    EXPECT_EQ(InputDispatcher::shared().receiverCount(), base + 2);
    layer->removeFromParent();
    EXPECT_EQ(InputDispatcher::shared().receiverCount(), base);
    // The layer and its menu are still alive through the local pointer, so a stale entry in the
    // dispatcher would show up as a tap.
    tap({240, 400});
    EXPECT_EQ(taps, 0);
}
