#include "engine/core/Layer.h"

#include "engine/core/Screen.h"

namespace engine {

LayerPtr Layer::create() { return std::make_shared<Layer>(); }

Layer::Layer() { setContentSize(kScreenSize); }

}  // namespace engine
