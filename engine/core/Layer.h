#pragma once
// A full-screen node that can receive input. The flags say what it wants;
// delivery (which layer gets what, menus first) is done by engine/input.

#include <memory>

#include "engine/core/InputEvents.h"
#include "engine/core/Node.h"

namespace engine {

class Layer;
using LayerPtr = std::shared_ptr<Layer>;

class Layer : public Node {
public:
    static LayerPtr create();
    Layer();

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    // Lower values are asked first.
    int touchPriority() const { return touchPriority_; }
    void setTouchPriority(int p) { touchPriority_ = p; }
    // A claimed touch (onTouchBegan returned true) is not offered to later layers.
    bool swallowsTouches() const { return swallowsTouches_; }
    void setSwallowsTouches(bool on) { swallowsTouches_ = on; }
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
    void setAccelerometerEnabled(bool on) { accelerometerEnabled_ = on; }
    // A modal layer (a panel, a dialog) hides every receiver drawn under it
    // from touches while it is visible and touch-enabled.
    bool isModal() const { return modal_; }
    void setModal(bool on) { modal_ = on; }
    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    void setBackKeyEnabled(bool on) { backKeyEnabled_ = on; }

    // Returns true to claim the touch: its moves and end then come here.
    virtual bool onTouchBegan(const Touch& touch) { (void)touch; return false; }
    virtual void onTouchMoved(const Touch& touch) { (void)touch; }
    virtual void onTouchEnded(const Touch& touch) { (void)touch; }
    virtual void onTouchCancelled(const Touch& touch) { (void)touch; }
    virtual void onAcceleration(const Acceleration& a) { (void)a; }
    virtual void onBackKey() {}

protected:
    void joinInput() override;
    void leaveInput() override;

private:
    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool accelerometerEnabled_ = false;
    bool backKeyEnabled_ = false;
    bool modal_ = false;
};

}  // namespace engine
