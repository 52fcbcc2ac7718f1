#pragma once
// The logical screen every scene is laid out on.

#include "engine/core/Geometry.h"

namespace engine {

inline constexpr Size kScreenSize{480.f, 800.f};

}  // namespace engine
