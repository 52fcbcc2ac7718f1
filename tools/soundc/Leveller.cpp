#include "tools/soundc/Leveller.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace soundc {

namespace {
float toDb(double v) { return v > 1e-9 ? static_cast<float>(20.0 * std::log10(v)) : -120.0f; }
float fromDb(float db) { return std::pow(10.0f, db / 20.0f); }
// Vorbis rounding can lift a peak a little; keep this much below the asked ceiling.
const float kMarginDb = 0.6f;
}  // namespace

Levels Leveller::measure(const AudioBuffer& audio) {
    double sum = 0.0, peak = 0.0;
    for (float s : audio.samples) {
        sum += double(s) * s;
        peak = std::max(peak, double(std::fabs(s)));
    }
    Levels l;
    l.peakDb = toDb(peak);
    if (!audio.samples.empty()) l.rmsDb = toDb(std::sqrt(sum / audio.samples.size()));
    return l;
}

void Leveller::apply(AudioBuffer& audio, float rmsDb, float peakDb, bool loop) {
    if (audio.samples.empty()) return;
    const float ceiling = fromDb(peakDb - kMarginDb);
    auto scale = [&](float g) {
        for (float& s : audio.samples) s *= g;
    };
    Levels now = measure(audio);
    if (now.peakDb <= -119.0f) return;
    if (rmsDb < -100.0f) {
        scale(ceiling / fromDb(now.peakDb));
        return;
    }
    // Limiting lowers the RMS a little, so aim again after each pass.
    for (int pass = 0; pass < 12; ++pass) {
        now = measure(audio);
        if (pass > 0 && std::fabs(now.rmsDb - rmsDb) < 0.05f) break;
        scale(fromDb(rmsDb - now.rmsDb));
        limit(audio, ceiling, loop);
    }
}

void Leveller::limit(AudioBuffer& audio, float ceiling, bool loop) {
    const std::size_t frames = audio.frames();
    const std::size_t ch = static_cast<std::size_t>(audio.channels);
    std::vector<float> gain(frames, 1.0f);
    bool any = false;
    for (std::size_t i = 0; i < frames; ++i) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(audio.samples[i * ch + c]));
        if (peak > ceiling) {
            gain[i] = ceiling / peak;
            any = true;
        }
    }
    if (!any) return;
    // Release forwards (80 ms) and attack backwards (4 ms): each pass only lowers the gain,
    // so every sample stays under the ceiling and the gain never jumps.
    const float sr = static_cast<float>(audio.sampleRate);
    const float rel = 1.0f - std::exp(-1.0f / (0.08f * sr));
    const float att = 1.0f - std::exp(-1.0f / (0.004f * sr));
    const std::size_t laps = loop ? 2 : 1;
    float g = 1.0f;
    for (std::size_t k = 0; k < laps * frames; ++k) {
        std::size_t i = k % frames;
        g = std::min(gain[i], g + (1.0f - g) * rel);
        gain[i] = g;
    }
    g = 1.0f;
    for (std::size_t k = 0; k < laps * frames; ++k) {
        std::size_t i = frames - 1 - (k % frames);
        g = std::min(gain[i], g + (1.0f - g) * att);
        gain[i] = g;
    }
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < ch; ++c) audio.samples[i * ch + c] *= gain[i];
}

}  // namespace soundc
