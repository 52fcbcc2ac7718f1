#pragma once
// Ogg Vorbis encoding into memory. The stream serial is given, not random, so
// the same samples always give the same bytes.

#include <cstdint>
#include <vector>

#include "tools/soundc/AudioBuffer.h"

namespace soundc {

class OggEncoder {
public:
    static std::vector<unsigned char> encode(const AudioBuffer& audio, float quality, std::uint32_t serial);
};

}  // namespace soundc
