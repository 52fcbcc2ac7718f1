#pragma once
#include <cstddef>
#include <vector>

namespace soundc {

// Interleaved float samples, full scale = 1.0.
struct AudioBuffer {
    int channels = 2;
    int sampleRate = 44100;
    std::vector<float> samples;

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

}  // namespace soundc
