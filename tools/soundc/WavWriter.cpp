/*
 * Writes a 44-byte header and then the samples, passing numbers through u16 and u32, which put the
 * low byte first whatever the host's byte order.
 */
#include "tools/soundc/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundc {

namespace {
void u32(std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void u16(std::ofstream& f, std::uint16_t v) {
    f.put(static_cast<char>(v & 0xFF));
    f.put(static_cast<char>(v >> 8));
}
}  // namespace

bool WavWriter::write(const AudioBuffer& audio, const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const std::uint32_t data = static_cast<std::uint32_t>(audio.samples.size() * 2);
    f.write("RIFF", 4);
    // This size counts the bytes after the field itself: 100 samples make 200 data bytes, so 236.
    u32(f, 36 + data);
    f.write("WAVEfmt ", 8);
    u32(f, 16);
    u16(f, 1);
    u16(f, static_cast<std::uint16_t>(audio.channels));
    u32(f, static_cast<std::uint32_t>(audio.sampleRate));
    u32(f, static_cast<std::uint32_t>(audio.sampleRate * audio.channels * 2));
    u16(f, static_cast<std::uint16_t>(audio.channels * 2));
    u16(f, 16);
    f.write("data", 4);
    u32(f, data);
    for (float s : audio.samples) {
        // Clamping comes before the narrowing cast, so 1.5 becomes 32767 instead of wrapping to a
        // negative value; -1 becomes -32767.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(f);
}

}  // namespace soundc
