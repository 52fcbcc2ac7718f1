/*
 * Builds sound files from a folder of scores and skips those whose inputs have not changed.
 * parse() returns the score with a hash of everything read for it, and buildAll() compares that
 * hash with a stamp kept beside each .ogg. A stale score is rendered, levelled, encoded and
 * written, then its new stamp is saved. Errors are collected per score, so one bad source does not
 * stop the rest.
 */
#include "tools/soundc/SoundBuilder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/soundc/Leveller.h"
#include "tools/soundc/OggEncoder.h"
#include "tools/soundc/Renderer.h"
#include "tools/soundc/ScoreError.h"
#include "tools/soundc/ScoreParser.h"
#include "tools/soundc/WavWriter.h"

namespace fs = std::filesystem;

namespace soundc {

namespace {

// Bump when a change to the tool changes its output, so stamps go stale.
const char* const kToolVersion = "skybolt-soundc 1";

// Takes the running hash as input, so several strings can be chained into one value. The
// multiplication wraps modulo 2^64, as FNV-1a intends.
std::uint64_t fnv1a(std::uint64_t h, const std::string& s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string hex(std::uint64_t v) {
    // 16 digits and the closing zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Writes a neighbouring temporary file and renames it over the target, so a failed write leaves
// the old target in place. The inner scope closes the stream before the rename.
void writeAtomically(const fs::path& path, const void* data, std::size_t size) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

}  // namespace

SoundBuilder::SoundBuilder(std::string sourceDir, std::string outputDir)
    : sourceDir_(std::move(sourceDir)), outputDir_(std::move(outputDir)) {}

Compiled SoundBuilder::parse(const std::string& scoreFile) const {
    const fs::path path = fs::path(sourceDir_) / scoreFile;
    std::string text;
    try {
        text = readFile(path);
    } catch (const std::exception& e) {
        throw ScoreError(scoreFile, 0, e.what());
    }
    std::uint64_t hash = fnv1a(14695981039346656037ull, kToolVersion);
    hash = fnv1a(fnv1a(hash, scoreFile), text);
    // Each include adds its name and text to hash while the parser runs, so a changed include also
    // makes the stamp stale. The hash is complete only once parse() has returned.
    ScoreParser parser([&](const std::string& name) {
        std::string inc = readFile(fs::path(sourceDir_) / name);
        hash = fnv1a(fnv1a(hash, name), inc);
        return inc;
    });
    Compiled c;
    c.score = parser.parse(text, scoreFile);
    c.hash = hash;
    return c;
}

AudioBuffer SoundBuilder::render(const Score& score) {
    AudioBuffer audio = Renderer().render(score);
    Leveller::apply(audio, score.rmsTarget ? *score.rmsTarget : -200.0f, score.peakTarget, score.loop);
    return audio;
}

std::vector<unsigned char> SoundBuilder::encode(const Score& score) {
    // Derived from the name, so rebuilding the same score gives the same serial; the mask keeps it
    // within 31 bits.
    std::uint32_t serial = static_cast<std::uint32_t>(fnv1a(14695981039346656037ull, score.name) & 0x7FFFFFFF);
    return OggEncoder::encode(render(score), score.quality, serial);
}

BuildResult SoundBuilder::buildAll(std::ostream& log) const {
    BuildResult result;
    std::vector<std::string> scores;
    std::error_code ec;
    // If the folder can't be opened the iterator is already at its end, so the loop does nothing
    // and ec is checked after it.
    for (const auto& entry : fs::directory_iterator(sourceDir_, ec))
        if (entry.path().extension() == ".score") scores.push_back(entry.path().filename().string());
    if (ec) {
        result.errors.push_back(sourceDir_ + ": " + ec.message());
        return result;
    }
    // Directory order is unspecified; sorting keeps the log and error order stable.
    std::sort(scores.begin(), scores.end());
    fs::create_directories(outputDir_, ec);
    for (const std::string& file : scores) {
        try {
            Compiled c = parse(file);
            const fs::path ogg = fs::path(outputDir_) / (c.score.name + ".ogg");
            fs::path stamp = ogg;
            stamp += ".stamp";
            const std::string want = hex(c.hash) + "\n";
            // A WAV folder also forces a render, because the samples can't come from the finished
            // .ogg.
            if (!force_ && wavDir_.empty() && fs::exists(ogg) && fs::exists(stamp) && readFile(stamp) == want) {
                ++result.skipped;
                continue;
            }
            // Calls the steps of encode() separately, since the samples are needed again for the
            // WAV and the level report.
            AudioBuffer audio = render(c.score);
            std::uint32_t serial =
                static_cast<std::uint32_t>(fnv1a(14695981039346656037ull, c.score.name) & 0x7FFFFFFF);
            std::vector<unsigned char> bytes = OggEncoder::encode(audio, c.score.quality, serial);
            writeAtomically(ogg, bytes.data(), bytes.size());
            // Written after the .ogg: if the build stops in between, a stale stamp stays stale and
            // the next run builds again.
            writeAtomically(stamp, want.data(), want.size());
            if (!wavDir_.empty()) WavWriter::write(audio, (fs::path(wavDir_) / (c.score.name + ".wav")).string());
            Levels lv = Leveller::measure(audio);
            char line[160];
            std::snprintf(line, sizeof line, "%s.ogg: %.2f s, peak %.1f dBFS, rms %.1f dBFS, %zu bytes",
                          c.score.name.c_str(), double(audio.frames()) / audio.sampleRate, double(lv.peakDb),
                          double(lv.rmsDb), bytes.size());
            log << line << "\n";
            ++result.built;
        } catch (const std::exception& e) {
            result.errors.push_back(e.what());
        }
    }
    return result;
}

}  // namespace soundc
