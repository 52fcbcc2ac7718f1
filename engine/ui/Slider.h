#pragma once
// A horizontal slider: a track picture, a fill picture that shows the value
// from the left end, and a thumb at the value. Dragging the thumb or tapping
// the track sets the value; while enabled and visible it claims the touches
// that begin on it, ahead of any layer. The value-changed call-back runs when
// a touch changes the value; setValue() from code does not call it, so a
// call-back may set the value back without starting a loop.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/input/TouchWidget.h"
#include "engine/ui/ProgressBar.h"

namespace engine {

class Slider;
using SliderPtr = std::shared_ptr<Slider>;

class Slider : public Node, public TouchWidget {
public:
    using Callback = std::function<void(Slider* sender)>;

    static SliderPtr create(const std::string& trackFrame, const std::string& fillFrame,
                            const std::string& thumbFrame);

    Slider();

    float value() const { return value_; }
    // Clamped to [minimum, maximum].
    void setValue(float v);
    float minimumValue() const { return min_; }
    float maximumValue() const { return max_; }
    // The range keeps minimum <= maximum; the value is clamped into it.
    void setMinimumValue(float v);
    void setMaximumValue(float v);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    void setValueChangedCallback(Callback callback) { callback_ = std::move(callback); }

    const SpritePtr& track() const { return track_; }
    const ProgressBarPtr& fill() const { return fill_; }
    const SpritePtr& thumb() const { return thumb_; }

    // The value a touch at this world point stands for.
    float valueForLocation(Vec2 world) const;

    bool widgetTouchBegan(const Touch& touch) override;
    void widgetTouchMoved(const Touch& touch) override;
    void widgetTouchEnded(const Touch& touch) override;
    void widgetTouchCancelled(const Touch& touch) override;

    // Also drops the call-back: it often refers to the layer that owns this
    // widget, and must not keep it alive once the widget is cleaned up.
    void cleanup() override;

protected:
    void joinInput() override;
    void leaveInput() override;

private:
    void layout();
    void setValueByTouch(Vec2 world);

    SpritePtr track_, thumb_;
    ProgressBarPtr fill_;
    float value_ = 0.f, min_ = 0.f, max_ = 1.f;
    bool enabled_ = true;
    int trackedId_ = -1;
    bool tracking_ = false;
    Callback callback_;
};

}  // namespace engine
