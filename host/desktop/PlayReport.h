#pragma once
// A headless battle played by the autopilot to its result (`make play`
// without a display): a screenshot every 10 s of play into a folder, and at
// the end one summary line: won or lost, score, destroyed percentage, lives
// left, frames, wall time and how many times faster than real time it ran.

#include <chrono>
#include <string>

namespace skybolt {

class PlayReport {
public:
    static constexpr long long kScreenshotFrames = 600;        // every 10 s of play
    static constexpr long long kLongestPlay = 60LL * 60 * 10;  // 10 min of play: it will not end

    explicit PlayReport(std::string screenshotsDir);
    // After each step (the director's frame count). True when the battle is over.
    bool afterStep(long long frame);
    // The summary line (without a newline).
    std::string summary(long long frame) const;

    // Whether a screenshot could not be written (each failure is reported as it happens).
    bool screenshotFailed() const { return screenshotFailed_; }

private:
    void screenshot(const char* name);

    std::string dir_;
    bool screenshotFailed_ = false;
    std::chrono::steady_clock::time_point start_;
    long long firstFrame_ = -1;
    int shots_ = 0;
};

}  // namespace skybolt
