/*
 * Adds a decaying stereo room sound to an existing mix. process() scales each mono sample and
 * passes it through run() twice, once per channel with that channel's own delay lines. The lines
 * keep their contents between calls, so one object serves one continuous sound.
 */
#include "tools/soundc/Reverb.h"

namespace soundc {

namespace {
const int kComb[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int kPass[4] = {556, 441, 341, 225};
const int kSpread = 23;
}  // namespace

Reverb::Reverb(float room, float damp, int sampleRate) : feedback_(0.7f + 0.28f * room), damp_(0.4f * damp) {
    // Delay lengths are frames at 44100 Hz; at 48000 Hz 1116 becomes 1214, about the same time.
    const double scale = sampleRate / 44100.0;
    for (int i = 0; i < 8; ++i) {
        combsL_.push_back(Comb{std::vector<float>(static_cast<std::size_t>(kComb[i] * scale), 0.0f)});
        combsR_.push_back(Comb{std::vector<float>(static_cast<std::size_t>((kComb[i] + kSpread) * scale), 0.0f)});
    }
    for (int i = 0; i < 4; ++i) {
        passL_.push_back(AllPass{std::vector<float>(static_cast<std::size_t>(kPass[i] * scale), 0.0f)});
        passR_.push_back(AllPass{std::vector<float>(static_cast<std::size_t>((kPass[i] + kSpread) * scale), 0.0f)});
    }
}

float Reverb::run(float x, std::vector<Comb>& combs, std::vector<AllPass>& passes) {
    float sum = 0.0f;
    for (Comb& c : combs) {
        float y = c.buf[c.at];
        // Low-passes what is fed back, so highs die away sooner than lows.
        c.store = y * (1.0f - damp_) + c.store * damp_;
        // With room in 0..1 feedback_ is 0.7 to 0.98; below 1, the echoes decay.
        c.buf[c.at] = x + c.store * feedback_;
        if (++c.at == c.buf.size()) c.at = 0;
        sum += y;
    }
    for (AllPass& a : passes) {
        float b = a.buf[a.at];
        a.buf[a.at] = sum + b * 0.5f;
        sum = b - sum;
        if (++a.at == a.buf.size()) a.at = 0;
    }
    return sum;
}

void Reverb::process(const std::vector<float>& in, std::vector<float>& outL, std::vector<float>& outR, float wet) {
    const float g = 0.045f * wet;  // input scale of the comb bank times its usual wet gain
    for (std::size_t n = 0; n < in.size(); ++n) {
        float x = in[n] * g;
        outL[n] += run(x, combsL_, passL_);
        outR[n] += run(x, combsR_, passR_);
    }
}

}  // namespace soundc
