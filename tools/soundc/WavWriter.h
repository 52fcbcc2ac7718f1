#pragma once
#include <string>

#include "tools/soundc/AudioBuffer.h"

namespace soundc {

// 16-bit PCM WAV, for listening to and inspecting a render.
class WavWriter {
public:
    static bool write(const AudioBuffer& audio, const std::string& path);
};

}  // namespace soundc
