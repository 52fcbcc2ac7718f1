/*
 * Builds an animated screen and keeps it running from three sides. setUp() wires the whole node
 * tree once; after that the sprites move through their own repeating actions, while update()
 * advances the counter and the bar on each scheduled tick. Touches the menu does not claim reach
 * the layer and drag the diamond, and the two buttons call nextTint() and restartBar() through
 * callbacks.
 */
#include "engine/demo/DemoLayer.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/demo/DemoArt.h"
#include "engine/render/Canvas.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {
constexpr Color3B kTints[] = {{255, 255, 255}, {255, 120, 120}, {120, 255, 120}, {120, 160, 255}};
// An empty bar takes 100 / 25 = 4 seconds to fill.
constexpr float kFillPerSecond = 25.f;  // percent
}  // namespace

DemoLayerPtr DemoLayer::create() {
    auto layer = std::make_shared<DemoLayer>();
    layer->setUp();
    return layer;
}

void DemoLayer::setUp() {
    // Comes before the sprites, which ask for their pictures by frame name.
    demo::registerDemoFrames();

    ball_ = Sprite::createWithFrameName("demo_ball.png");
    ball_->setPosition(80, 600);
    // The two moves cancel out, so the ball swings between x 80 and x 400 without drifting over
    // the repeats.
    ball_->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.5f, {320, 0}), MoveBy::create(1.5f, {-320, 0}))));
    addChild(ball_, 1);

    box_ = Sprite::createWithFrameName("demo_box.png");
    box_->setPosition(240, 480);
    box_->setScale(2.f);
    box_->runAction(RepeatForever::create(RotateBy::create(2.f, 360.f)));
    addChild(box_, 1);

    diamond_ = Sprite::createWithFrameName("demo_diamond.png");
    diamond_->setPosition(360, 300);
    diamond_->runAction(RepeatForever::create(Sequence::create(
        FadeOut::create(0.8f), FadeIn::create(0.8f), Blink::create(1.f, 4), DelayTime::create(0.4f))));
    addChild(diamond_, 2);

    label_ = LabelAtlas::createWithTexture("0", demo::makeDigitMap(), demo::kDigitWidth, demo::kDigitHeight, '0');
    label_->setAnchorPoint({0.5f, 0.5f});
    label_->setPosition(240, 740);
    label_->setScale(2.f);
    addChild(label_, 3);

    bar_ = ProgressBar::createWithFrameName("demo_bar.png");
    bar_->setMidpoint({0.f, 0.5f});
    bar_->setBarChangeRate({1.f, 0.f});
    bar_->setAnchorPoint({0.f, 0.5f});
    bar_->setPosition(140, 380);
    addChild(bar_, 3);

    // Both callbacks hold a plain this pointer, so the items must not be triggered after the layer
    // is gone.
    auto tintItem = MenuItem::create("demo_button.png", "demo_button_on.png", "demo_button.png",
                                     [this](MenuItem* s) { nextTint(s); });
    auto barItem = MenuItem::create("demo_button.png", "demo_button_on.png", "demo_button.png",
                                    [this](MenuItem* s) { restartBar(s); });
    menu_ = Menu::create({tintItem, barItem});
    menu_->alignItemsHorizontally(20.f);
    // Keeps the x the alignment just chose and replaces only y, so this must follow
    // alignItemsHorizontally().
    for (const NodePtr& item : menu_->children()) item->setPosition(item->position().x, -250.f);
    addChild(menu_, 4);

    setTouchEnabled(true);
    setBackKeyEnabled(true);
    scheduleUpdate();
}

void DemoLayer::update(float dt) {
    ++frames_;
    label_->setString(std::to_string(frames_));
    float p = bar_->percentage() + kFillPerSecond * dt;
    // The overshoot is dropped: from 99.8, a tick of 0.02 s gives 100.3 and the bar restarts at 0.
    if (p > 100.f) p = 0.f;
    bar_->setPercentage(p);
}

void DemoLayer::draw(Canvas& canvas, const Affine& world) {
    (void)world;
    canvas.fillRect({0, 0, contentSize().width, contentSize().height}, Color4B{20, 28, 48, 255});
}

bool DemoLayer::onTouchBegan(const Touch& touch) {
    diamond_->setPosition(touch.location);
    // Claiming the touch is what brings its later moves to onTouchMoved().
    return true;
}

void DemoLayer::onTouchMoved(const Touch& touch) { diamond_->setPosition(touch.location); }

void DemoLayer::onBackKey() { Director::shared().end(); }

void DemoLayer::nextTint(MenuItem* sender) {
    (void)sender;
    // Wraps over the four tints: from index 3, (3 + 1) % 4 gives 0, the white entry.
    tint_ = (tint_ + 1) % static_cast<int>(std::size(kTints));
    box_->setColor(kTints[tint_]);
}

void DemoLayer::restartBar(MenuItem* sender) {
    (void)sender;
    bar_->setPercentage(0.f);
}

}  // namespace engine
