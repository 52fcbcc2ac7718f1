#pragma once
// A node inside a layer that takes touches itself (menus, sliders). The input
// dispatcher offers a touch to these before any layer, topmost first, and a
// claim always ends the offer.

#include "engine/core/InputEvents.h"

namespace engine {

class TouchWidget {
public:
    virtual ~TouchWidget() = default;
    // Returns true to claim the touch; its moves and its end then come here.
    virtual bool widgetTouchBegan(const Touch& touch) = 0;
    virtual void widgetTouchMoved(const Touch& touch) { (void)touch; }
    virtual void widgetTouchEnded(const Touch& touch) { (void)touch; }
    virtual void widgetTouchCancelled(const Touch& touch) { (void)touch; }
};

}  // namespace engine
