#pragma once
// While it lives, whatever the process writes to its standard error goes
// nowhere. Libraries below SDL (ALSA without a sound card prints nine lines)
// speak straight to file descriptor 2; the caller says in one line what failed.

namespace engine {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;  // the real standard error while quiet
};

}  // namespace engine
