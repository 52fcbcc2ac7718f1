/*
 * Renders one note as a sum of oscillators, bent in pitch, filtered and shaped by an envelope. The
 * setup works out what is fixed for the note; the loop then takes each sample through pitch,
 * oscillators, filter and envelope in that order. Oscillators, decays and filter memory are
 * locals, so they start afresh for every note.
 */
#include "tools/soundc/Voice.h"

#include <cmath>

#include "tools/soundc/Envelope.h"
#include "tools/soundc/Oscillator.h"
#include "tools/soundc/SvFilter.h"

namespace soundc {

void Voice::render(const Instrument& inst, const NoteEvent& ev, int sampleRate, std::uint32_t seed,
                   std::vector<float>& out) {
    const float sr = static_cast<float>(sampleRate);
    Envelope env(inst.env, ev.seconds);
    // The envelope's end sets the length, rounded up plus one frame: 0.5 s at 44100 Hz gives
    // 22051.
    std::size_t frames = static_cast<std::size_t>(std::ceil(env.end() * sr)) + 1;
    out.assign(frames, 0.0f);

    // Twelve notes double the frequency, so note 69 is 440 Hz and note 81 is 880.
    const float base = 440.0f * std::exp2((ev.note - 69) / 12.0f);
    std::vector<Oscillator> oscs;
    std::vector<float> ratio, level, decayStep, decay;
    Noise phases(seed ^ 0xA5A5A5u);
    for (std::size_t i = 0; i < inst.oscs.size(); ++i) {
        const OscSpec& o = inst.oscs[i];
        // The first oscillator starts at phase 0 so percussive sines begin without a step;
        // the others start anywhere so detuned layers do not cancel at the onset.
        float phase = i == 0 ? 0.0f : 0.5f * (phases.next() + 1.0f);
        oscs.emplace_back(o, seed * 2654435761u + static_cast<std::uint32_t>(i) * 40503u + 1u, phase);
        ratio.push_back(std::exp2(o.octave + o.detuneCents / 1200.0f));
        level.push_back(o.level);
        // This factor, applied once per sample, brings the level down to 1/e after o.decay
        // seconds; a decay of zero or less holds it constant.
        decayStep.push_back(o.decay > 0 ? std::exp(-1.0f / (o.decay * sr)) : 1.0f);
        decay.push_back(1.0f);
    }

    const bool bends = inst.sweepTime > 0 && (inst.sweepFrom != 0 || inst.sweepTo != 0);
    const bool vibrato = inst.vibratoDepth > 0 && inst.vibratoRate > 0;
    // Without a sweep time there is no ramp, so sweepTo shifts the whole note by a fixed amount.
    const float fixedBend = bends ? 0.0f : inst.sweepTo;
    const FilterSpec& fs = inst.filter;
    SvFilter filter;
    const float amp = ev.velocity * inst.gain;

    for (std::size_t n = 0; n < frames; ++n) {
        const float t = static_cast<float>(n) / sr;
        float semis = fixedBend;
        if (bends) {
            float x = std::min(1.0f, t / inst.sweepTime);
            // Eased so a drum's pitch drops fast then settles.
            float e = 1.0f - (1.0f - x) * (1.0f - x);
            semis = inst.sweepFrom + (inst.sweepTo - inst.sweepFrom) * e;
        }
        if (vibrato) {
            // Vibrato fades in over the first quarter second so short notes stay in tune.
            float depth = inst.vibratoDepth * std::min(1.0f, t * 4.0f);
            semis += depth * std::sin(6.28318531f * inst.vibratoRate * t);
        }
        const float f = base * (semis != 0.0f ? std::exp2(semis / 12.0f) : 1.0f);
        float s = 0.0f;
        for (std::size_t i = 0; i < oscs.size(); ++i) {
            // An increment is in cycles per sample; the cap holds high notes just under half the
            // sample rate.
            float inc = std::min(0.49f, f * ratio[i] / sr);
            s += oscs[i].next(inc) * level[i] * decay[i];
            decay[i] *= decayStep[i];
        }
        if (fs.mode != FilterMode::None) {
            // The tangent and exponential are costly, so they run once per 16 samples. Frame 0 is
            // included, which sets the filter before its first sample.
            if (n % 16 == 0) {
                float cut = fs.cutoff + (fs.envAmount != 0 ? fs.envAmount * std::exp(-t / fs.envDecay) : 0.0f);
                filter.setCutoff(cut, fs.q, sr);
            }
            s = filter.process(s, fs.mode);
        }
        out[n] = s * env.at(t) * amp;
    }
}

}  // namespace soundc
