#pragma once
// A small stereo room: parallel damped comb filters into series all-passes,
// with the right channel's delays slightly longer for width.

#include <vector>

namespace soundc {

class Reverb {
public:
    Reverb(float room, float damp, int sampleRate);
    // Mono in, adds the wet stereo signal to outL/outR.
    void process(const std::vector<float>& in, std::vector<float>& outL, std::vector<float>& outR, float wet);

private:
    struct Comb {
        std::vector<float> buf;
        std::size_t at = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> buf;
        std::size_t at = 0;
    };
    float run(float x, std::vector<Comb>& combs, std::vector<AllPass>& passes);

    float feedback_, damp_;
    std::vector<Comb> combsL_, combsR_;
    std::vector<AllPass> passL_, passR_;
};

}  // namespace soundc
