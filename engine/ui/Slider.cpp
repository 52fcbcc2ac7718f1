/*
 * Turns a horizontal drag into a value between a minimum and a maximum and shows it with a track,
 * a fill bar and a thumb. Changes of value pass through setValue, which clamps and then lays out
 * the fill and thumb again. Touches convert a world point to a value first and are the only path
 * that runs the call-back; setting the value or range from code is silent.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/input/InputDispatcher.h"

namespace engine {

namespace {
Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    const float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Slider::Slider() { setAnchorPoint({0.5f, 0.5f}); }

SliderPtr Slider::create(const std::string& trackFrame, const std::string& fillFrame,
                         const std::string& thumbFrame) {
    auto slider = std::make_shared<Slider>();
    slider->track_ = Sprite::createWithFrameName(trackFrame);
    slider->track_->setAnchorPoint({0.f, 0.f});
    slider->fill_ = ProgressBar::createWithFrameName(fillFrame);
    // The fill grows from its left edge in width only; its height always shows in full.
    slider->fill_->setMidpoint({0.f, 0.5f});
    slider->fill_->setBarChangeRate({1.f, 0.f});
    slider->fill_->setAnchorPoint({0.f, 0.5f});
    slider->thumb_ = Sprite::createWithFrameName(thumbFrame);
    slider->setContentSize(slider->track_->contentSize());
    slider->addChild(slider->track_, 0);
    slider->addChild(slider->fill_, 1);
    slider->addChild(slider->thumb_, 2);
    // Needs the content size and all three parts in place. Before track_ is set, layout returns at
    // once.
    slider->layout();
    return slider;
}

void Slider::setValue(float v) {
    value_ = std::clamp(v, min_, max_);
    layout();
}

void Slider::setMinimumValue(float v) {
    min_ = v;
    // std::clamp needs min_ <= max_, so the other bound is pushed along. A range of 0 to 10 given
    // a minimum of 20 becomes 20 to 20, and the value follows to 20.
    max_ = std::max(max_, min_);
    setValue(value_);
}

void Slider::setMaximumValue(float v) {
    max_ = v;
    min_ = std::min(min_, max_);
    setValue(value_);
}

void Slider::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) tracking_ = false;  // a drag in progress stops here
}

void Slider::layout() {
    if (!track_) return;
    const Size s = contentSize();
    // An empty range would divide by zero, so the thumb rests at the left end.
    const float t = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f;
    // The fill lies on the track's left end, centred on its height.
    fill_->setPosition((s.width - fill_->contentSize().width) * 0.5f, s.height * 0.5f);
    if (fill_->contentSize().width > 0.f) {
        // Fill up to the thumb, measured along the track.
        const float reach = t * s.width - fill_->position().x;
        // With a track 200 wide and a fill 180 wide, the fill starts at 10. At t = 0.5 reach is
        // 90, or 50 %; at t = 0 it is -10 and at t = 1 it is 190, which setPercentage clamps to 0
        // and 100.
        fill_->setPercentage(reach / fill_->contentSize().width * 100.f);
    }
    thumb_->setPosition(t * s.width, s.height * 0.5f);
}

float Slider::valueForLocation(Vec2 world) const {
    // Working in local space makes the result follow the slider's own position and scale. Points
    // beyond either end give the minimum or the maximum.
    const Vec2 local = convertToNodeSpace(world);
    const float w = contentSize().width;
    const float t = w > 0.f ? std::clamp(local.x / w, 0.f, 1.f) : 0.f;
    return min_ + t * (max_ - min_);
}

void Slider::setValueByTouch(Vec2 world) {
    const float before = value_;
    setValue(valueForLocation(world));
    // Compares the clamped values, so dragging on past an end does not repeat the call-back. The
    // local copies keep the slider and the function alive if the call-back drops them.
    if (value_ != before && callback_) {
        std::shared_ptr<Node> keep = weak_from_this().lock();
        Callback cb = callback_;
        cb(this);
    }
}

bool Slider::widgetTouchBegan(const Touch& touch) {
    if (!enabled_ || tracking_ || !isVisibleInTree()) return false;
    const Size s = contentSize();
    if (s.width <= 0.f || s.height <= 0.f) return false;
    // The thumb's centre reaches the track's ends, so half of it sticks out there; joining the
    // boxes lets that part be grabbed too.
    const Rect box = unite(worldBoundingBox(), thumb_->worldBoundingBox());
    if (!box.containsPoint(touch.location)) return false;
    // Tracking starts before the value is set, so a call-back that disables the slider also ends
    // this drag.
    tracking_ = true;
    trackedId_ = touch.id;
    setValueByTouch(touch.location);
    return true;
}

void Slider::widgetTouchMoved(const Touch& touch) {
    if (!tracking_ || touch.id != trackedId_ || !enabled_) return;
    setValueByTouch(touch.location);
}

void Slider::widgetTouchEnded(const Touch& touch) {
    if (!tracking_ || touch.id != trackedId_) return;
    // Cleared before the last update, so the call-back already finds the drag finished.
    tracking_ = false;
    if (enabled_) setValueByTouch(touch.location);
}

void Slider::widgetTouchCancelled(const Touch& touch) {
    // The value reached so far is kept; a cancelled drag does not go back to where it began.
    if (touch.id == trackedId_) tracking_ = false;
}

void Slider::cleanup() {
    // Frees whatever the call-back captured, which could otherwise keep its owner alive through
    // this slider.
    callback_ = nullptr;
    Node::cleanup();
}

void Slider::joinInput() { InputDispatcher::shared().addReceiver(*this, nullptr, this); }

void Slider::leaveInput() { InputDispatcher::shared().removeReceiver(*this); }

}  // namespace engine
