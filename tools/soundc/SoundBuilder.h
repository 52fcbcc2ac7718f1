#pragma once
// Builds every "*.score" of a source folder into "<name>.ogg" in an output
// folder. A stamp file beside each output holds the hash of the sources it was
// made from (the score, its includes and the tool's version), so an unchanged
// sound is not rendered again.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/soundc/AudioBuffer.h"
#include "tools/soundc/Score.h"

namespace soundc {

struct Compiled {
    Score score;
    std::uint64_t hash = 0;
};

struct BuildResult {
    int built = 0;
    int skipped = 0;
    std::vector<std::string> errors;
};

class SoundBuilder {
public:
    SoundBuilder(std::string sourceDir, std::string outputDir);

    void setForce(bool force) { force_ = force; }
    void setWavDir(std::string dir) { wavDir_ = std::move(dir); }

    // Parses one score (includes resolved against the source folder). Throws ScoreError.
    Compiled parse(const std::string& scoreFile) const;
    // Renders and levels a parsed score.
    static AudioBuffer render(const Score& score);
    // The finished Ogg file's bytes.
    static std::vector<unsigned char> encode(const Score& score);

    BuildResult buildAll(std::ostream& log) const;

private:
    std::string sourceDir_, outputDir_, wavDir_;
    bool force_ = false;
};

}  // namespace soundc
