/*
 * Runs the demo scene under the real Director, without a window of its own, and checks its
 * behaviour and its picture. The fixture resets the shared objects, starts the scene and finds its
 * layer; the tests then step frames, send taps and read the layer's state or the drawn pixels.
 * After each test it checks that no node is left alive.
 */
#include "engine/demo/DemoScene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/demo/DemoLayer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/LiveNodes.h"

using namespace engine;

namespace {

class DemoSceneRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts before the scene is built, so that its nodes are included in the leak check.
        liveNodes.start();
        Director::shared().reset();
        InputDispatcher::shared().reset();
        scene = makeDemoScene();
        Director::shared().runWithScene(scene);
        // The layer must be the scene's first child; the cast gives null for another type, which
        // stops the test.
        layer = std::dynamic_pointer_cast<DemoLayer>(scene->children().at(0));
        ASSERT_TRUE(layer);
    }
    void TearDown() override {
        // The fixture's own pointers would keep the nodes alive, so they go before the leak check.
        scene.reset();
        layer.reset();
        liveNodes.expectNoneLeaked();
        InputDispatcher::shared().reset();
        Director::shared().reset();
    }
    void frames(int n) {
        // A fixed step, independent of the clock: 120 frames are two seconds of scene time.
        for (int i = 0; i < n; ++i) Director::shared().drawFrame(1.f / 60.f);
    }
    ScenePtr scene;
    LiveNodes liveNodes;
    std::shared_ptr<DemoLayer> layer;
};

}  // namespace

TEST_F(DemoSceneRun, CountsFramesFillsTheBarAndAnswersTheMenu) {
    frames(120);
    EXPECT_EQ(layer->frameLabel()->string(), std::to_string(layer->framesCounted()));
    // Allows one of the 120 frames to pass uncounted.
    EXPECT_GE(layer->framesCounted(), 119u);
    EXPECT_GT(layer->bar()->percentage(), 40.f);
    EXPECT_NE(layer->ball()->position(), Vec2(80, 600));  // it moves

    uitest::tap({170, 150});  // left button: next tint of the box
    EXPECT_EQ(layer->tintIndex(), 1);
    uitest::tap({310, 150});  // right button: the bar starts again
    EXPECT_EQ(layer->bar()->percentage(), 0.f);
    uitest::tap({400, 700});  // the background: the diamond follows the finger
    EXPECT_EQ(layer->diamond()->position(), Vec2(400, 700));
}

TEST_F(DemoSceneRun, DrawsBackgroundAndSpritesIntoAPicture) {
    frames(2);
    SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.valid());
    canvas.clear();
    Director::shared().drawScene(canvas);
    // Picture rows run from the top: logical y maps to 800 - y.
    const Color4B background = canvas.pixel(20, 20);
    EXPECT_EQ(background, (Color4B{20, 28, 48, 255}));
    // The box centre at logical y 480 is picture row 320.
    const Color4B box = canvas.pixel(240, 800 - 480);  // centre of the box sprite
    EXPECT_GT(box.b, 200);
    EXPECT_LT(box.r, 150);

    const auto path = std::filesystem::temp_directory_path() / "skybolt_demo_scene.png";
    // A picture left by an earlier run could otherwise satisfy the size check.
    std::filesystem::remove(path);
    EXPECT_TRUE(Renderer::screenshot(path.string(), [](Canvas& c) { Director::shared().drawScene(c); }));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
}
