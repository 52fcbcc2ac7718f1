/*
 * Turns a parsed score into stereo or mono samples by placing its notes on a frame timeline,
 * summing their voices, then adding delay, reverb and an ending. render() takes the length from
 * frames() and the notes from events(), so both must convert bars to time in the same way. Voices
 * are summed into four buffers: the left and right mix and one send per effect. Delay runs before
 * reverb because it also adds to the reverb send, and the loop fold or fade comes last so that it
 * covers the effects too.
 */
#include "tools/soundc/Renderer.h"

#include <algorithm>
#include <cmath>

#include "tools/soundc/Reverb.h"

namespace soundc {

// Here barAt is the first bar of the current block copy and off the bar within it. With 2 s bars
// of 16 steps, a hit at step 4 of bar 3 (counted from 0) starts at 3 * 2 + 4 * 0.125 = 6.5 s,
// frame 286650 at 44100 Hz.
std::vector<NoteEvent> Renderer::events(const Score& score) const {
    std::vector<NoteEvent> out;
    const double bar = score.barSeconds();
    int barAt = 0;
    for (const Block& block : score.song) {
        const int blockBars = score.blockBars(block);
        for (int rep = 0; rep < block.repeat; ++rep, barAt += blockBars) {
            for (const auto& layer : block.layers) {
                // A short layer repeats; a partial last copy is cut at the block's end.
                const int layerBars = score.layerBars(layer);
                int off = 0;
                while (off < blockBars) {
                    for (std::size_t k = 0; k < layer.size() && off < blockBars; ++k) {
                        const Pattern& p = score.patterns[layer[k]];
                        const double step = bar / p.stepsPerBar;
                        // Hits from this step on fall outside the block: a 2-bar pattern of 16
                        // steps per bar, begun in the last bar, gets 16 and loses its second bar.
                        // A hit that starts earlier keeps its full length.
                        const int lastStep = (blockBars - off) * p.stepsPerBar;
                        for (const PatternRow& row : p.rows) {
                            for (const Hit& h : row.hits) {
                                if (h.step >= lastStep) continue;
                                const double start = (barAt + off) * bar + h.step * step;
                                for (int note : h.notes) {
                                    NoteEvent ev;
                                    ev.instrument = row.instrument;
                                    ev.startFrame = static_cast<std::size_t>(std::llround(start * sampleRate_));
                                    ev.seconds = h.length * step;
                                    ev.note = note;
                                    ev.velocity = h.velocity;
                                    out.push_back(ev);
                                }
                            }
                        }
                        off += p.bars;
                    }
                    // A layer made only of zero-bar patterns never advances off, so the while loop
                    // would not end without this.
                    if (layerBars == 0) break;
                }
            }
        }
    }
    return out;
}

std::size_t Renderer::frames(const Score& score) const {
    // A given length counts only for a one-shot; a loop takes its length from its bars.
    if (score.loop || score.length <= 0) {
        double seconds = score.songBars() * score.barSeconds();
        if (!score.loop) {
            // A one-shot rings out: add the longest release.
            float release = 0.0f;
            for (const Instrument& i : score.instruments) release = std::max(release, i.env.release);
            seconds += release;
        }
        return static_cast<std::size_t>(std::llround(seconds * sampleRate_));
    }
    return static_cast<std::size_t>(std::llround(score.length * sampleRate_));
}

AudioBuffer Renderer::render(const Score& score) const {
    const std::size_t length = frames(score);
    const std::vector<NoteEvent> notes = events(score);
    const double delaySeconds = score.delayBeats * 60.0 / score.tempo;

    // Room for everything that rings on after the last bar.
    double tail = 0.0;
    for (const Instrument& i : score.instruments) tail = std::max(tail, double(i.env.release) + 0.05);
    if (score.reverbWet > 0) tail += 1.0 + 5.0 * score.reverbRoom;
    // Time until the echoes fall to a thousandth: with feedback 0.5 that takes about 10 echoes, or
    // 3.7 s at a delay of 0.375 s.
    if (score.delayFeedback > 0) tail += delaySeconds * std::log(0.001) / std::log(score.delayFeedback);
    std::size_t total = length;
    for (const NoteEvent& ev : notes)
        total = std::max(total, ev.startFrame + static_cast<std::size_t>((ev.seconds + tail) * sampleRate_));
    // A one-shot drops whatever lies past its length, so only a loop needs the extra room.
    if (!score.loop) total = length;

    std::vector<float> dryL(total, 0.0f), dryR(total, 0.0f), sendRev(total, 0.0f), sendDel(total, 0.0f);
    std::vector<float> voice;
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const NoteEvent& ev = notes[k];
        const Instrument& inst = score.instruments[ev.instrument];
        // Also keeps the unsigned total - ev.startFrame below from wrapping round.
        if (ev.startFrame >= total) continue;
        // Adding the note's index gives the voices of a score different seeds, yet the same ones
        // on every run.
        Voice::render(inst, ev, sampleRate_, score.seed * 7919u + static_cast<std::uint32_t>(k), voice);
        // Maps pan -1..1 to an angle of 0..pi/2. The centre gives both sides a gain of 1, hard
        // left gives 1.414 and 0, and the summed power stays equal.
        const float angle = (inst.pan + 1.0f) * 0.785398163f;
        const float gl = std::cos(angle) * 1.41421356f, gr = std::sin(angle) * 1.41421356f;
        const std::size_t n = std::min(voice.size(), total - ev.startFrame);
        float* l = dryL.data() + ev.startFrame;
        float* r = dryR.data() + ev.startFrame;
        float* rv = sendRev.data() + ev.startFrame;
        float* dl = sendDel.data() + ev.startFrame;
        for (std::size_t i = 0; i < n; ++i) {
            const float s = voice[i];
            l[i] += s * gl;
            r[i] += s * gr;
            rv[i] += s * inst.reverbSend;
            dl[i] += s * inst.delaySend;
        }
    }

    if (score.delayFeedback > 0) {
        // Echoes alternate sides a little and also feed the room.
        const std::size_t d = static_cast<std::size_t>(std::llround(delaySeconds * sampleRate_));
        std::vector<float> line(total, 0.0f);
        // Reads its own output d frames back, so i must run upwards. The first echo has the full
        // send level; feedback scales only the later ones.
        for (std::size_t i = d; i < total; ++i) line[i] = sendDel[i - d] + line[i - d] * score.delayFeedback;
        for (std::size_t i = 0; i < total; ++i) {
            // The sides swap every d frames counted from the start of the sound, not from each
            // note.
            const bool odd = ((i / std::max<std::size_t>(d, 1)) & 1) != 0;
            dryL[i] += line[i] * (odd ? 0.8f : 0.5f);
            dryR[i] += line[i] * (odd ? 0.5f : 0.8f);
            sendRev[i] += line[i] * 0.3f;
        }
    }
    if (score.reverbWet > 0) {
        Reverb room(score.reverbRoom, score.reverbDamp, sampleRate_);
        room.process(sendRev, dryL, dryR, score.reverbWet);
    }

    if (score.loop) {
        // Fold the overhang onto the start: the loop then sounds as if the song had just played before it.
        for (std::size_t i = length; i < total; ++i) {
            // The modulo lets a tail longer than the loop wrap more than once. Reads stay at or
            // above length and writes below it, so no overhang sample changes before it is read.
            dryL[i % length] += dryL[i];
            dryR[i % length] += dryR[i];
        }
    } else {
        // A short fade so a one-shot cut off at its length ends without a click.
        const std::size_t fade = std::min<std::size_t>(length / 4, static_cast<std::size_t>(0.01 * sampleRate_));
        for (std::size_t i = 0; i < fade; ++i) {
            // i counts back from the end, so the last frame gets gain 0 and the earliest faded one
            // nearly 1.
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            dryL[length - 1 - i] *= g;
            dryR[length - 1 - i] *= g;
        }
    }

    AudioBuffer out;
    out.channels = score.channels;
    out.sampleRate = sampleRate_;
    out.samples.resize(length * static_cast<std::size_t>(score.channels));
    for (std::size_t i = 0; i < length; ++i) {
        if (score.channels == 1) {
            // The mean rather than the sum, so a centred voice keeps its level in mono.
            out.samples[i] = 0.5f * (dryL[i] + dryR[i]);
        } else {
            out.samples[2 * i] = dryL[i];
            out.samples[2 * i + 1] = dryR[i];
        }
    }
    return out;
}

}  // namespace soundc
