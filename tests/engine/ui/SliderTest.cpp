/*
 * Touches a slider through the shared dispatcher and checks its value, its thumb and fill, and
 * when the change callback runs. A touch at x maps to (x - 220) / 40 of the range, clamped at both
 * ends. The callback records tag and value, so the tests can tell changes made by a finger, which
 * are reported, from those made in code, which are not. A layer behind the slider records the
 * touches it lets through.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/LiveNodes.h"

using namespace engine;

namespace {

class SliderTouch : public ::testing::Test {
protected:
    void SetUp() override {
        liveNodes.start();
        uitest::registerFixtureFrames();
        scene = uitest::runFreshScene();
        behind = uitest::touchLayer();
        scene->addChild(behind, -1);
        // Track 40 x 20 centred on (240, 400): x from 220 to 260. Thumb 20 x 10.
        slider = Slider::create("t_normal.png", "t_small.png", "t_small.png");
        slider->setPosition(240, 400);
        slider->setTag(100);
        slider->setValueChangedCallback([this](Slider* s) {
            tags.push_back(s->tag());
            values.push_back(s->value());
        });
        scene->addChild(slider);
    }
    void TearDown() override {
        scene.reset();
        behind.reset();
        slider.reset();
        liveNodes.expectNoneLeaked();
        InputDispatcher::shared().reset();
        Director::shared().reset();
    }
    InputDispatcher& input() { return InputDispatcher::shared(); }

    ScenePtr scene;
    LiveNodes liveNodes;
    std::shared_ptr<uitest::RecordingLayer> behind;
    SliderPtr slider;
    std::vector<int> tags;
    std::vector<float> values;
};

}  // namespace

TEST_F(SliderTouch, TapOnTrackAndDragSetValueAndCallBack) {
    input().touchBegan(1, {230, 400});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // In the slider's own coordinates: a quarter of the 40 wide track is 10, and half its height
    // is 10.
    EXPECT_EQ(slider->thumb()->position(), Vec2(10, 10));
    input().touchMoved(1, {300, 395});  // past the end: clamped
    input().touchMoved(1, {320, 395});  // no change, no call
    input().touchEnded(1, {320, 395});
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.f}));
    EXPECT_EQ(tags, (std::vector<int>{100, 100}));
    EXPECT_TRUE(behind->events.empty());
}

TEST_F(SliderTouch, ThumbPastTheTrackEndIsGrabbed) {
    slider->setValue(0.f);  // thumb centred on the left end, reaching x = 210
    input().touchBegan(1, {212, 400});
    EXPECT_TRUE(behind->events.empty());
    // The value follows the finger itself: (250 - 220) / 40 = 0.75. The 8 units between the grab
    // point and the thumb's centre are not carried along.
    input().touchMoved(1, {250, 400});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

TEST_F(SliderTouch, DisabledOrHiddenSliderLetsTouchesThrough) {
    slider->setEnabled(false);
    uitest::tap({240, 400});
    slider->setEnabled(true);
    slider->setVisible(false);
    uitest::tap({240, 400});
    EXPECT_TRUE(values.empty());
    // Two taps, each a "began" and an "ended" on the layer behind.
    EXPECT_EQ(behind->events.size(), 4u);
}

TEST_F(SliderTouch, RangeAndValuesFromCodeDoNotCallBack) {
    slider->setMinimumValue(10.f);
    slider->setMaximumValue(20.f);
    EXPECT_FLOAT_EQ(slider->value(), 10.f);  // clamped into the new range
    slider->setValue(50.f);
    EXPECT_FLOAT_EQ(slider->value(), 20.f);
    EXPECT_TRUE(values.empty());
    uitest::tap({240, 400});
    // The middle of the track is half of the range 10 to 20: 10 + 0.5 x 10 = 15.
    EXPECT_FLOAT_EQ(slider->value(), 15.f);
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(SliderTouch, FillReachesTheThumb) {
    // Fill 20 wide, centred on the 40 wide track: it starts 10 in.
    slider->setValue(0.5f);
    // The thumb is 20 along the track, which is 10 into the fill: 10 / 20 = 50 percent.
    EXPECT_FLOAT_EQ(slider->fill()->percentage(), 50.f);
    slider->setValue(0.f);
    // The thumb is now left of the fill's start, (0 - 10) / 20, so the percentage stops at 0; at
    // the other end 30 / 20 stops at 100.
    EXPECT_FLOAT_EQ(slider->fill()->percentage(), 0.f);
    slider->setValue(1.f);
    EXPECT_FLOAT_EQ(slider->fill()->percentage(), 100.f);
}

TEST_F(SliderTouch, CallbackSettingTheValueBackSticks) {
    slider->setValue(0.5f);
    // The callback runs inside the touch handling, so the value it sets must not be overwritten
    // afterwards. Setting it from code does not call back, so this does not recurse.
    slider->setValueChangedCallback([this](Slider* s) {
        values.push_back(s->value());
        s->setValue(0.5f);
    });
    // The track's left edge itself counts as a hit and asks for 0, which the callback turns back
    // into 0.5.
    uitest::tap({220, 400});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}
