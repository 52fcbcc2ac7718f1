/*
 * Gives a layer the screen's size and adds it to, or removes it from, the shared InputDispatcher's
 * receivers.
 */
#include "engine/core/Layer.h"

#include "engine/core/Screen.h"
#include "engine/input/InputDispatcher.h"

namespace engine {

LayerPtr Layer::create() { return std::make_shared<Layer>(); }

Layer::Layer() { setContentSize(kScreenSize); }

void Layer::joinInput() { InputDispatcher::shared().addReceiver(*this, this, nullptr); }

void Layer::leaveInput() { InputDispatcher::shared().removeReceiver(*this); }

}  // namespace engine
