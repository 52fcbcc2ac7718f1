#pragma once
// The host quotes input in messages with the engine's excerpt.

#include "engine/core/TextExcerpt.h"

namespace skybolt {

using engine::excerpt;
using engine::kExcerptBytes;

}  // namespace skybolt
