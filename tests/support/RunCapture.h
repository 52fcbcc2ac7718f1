#pragma once
// Runs a program the way automation does: from a test folder, with a given
// standard input, keeping its exit status and everything it printed.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TextFile.h"

struct RunResult {
    int status = -1;  // -1: ended by a signal
    std::string out, err;
};

// Runs `command` with the shell inside `dir`, `input` on its standard input; the
// three streams pass through "stdin.txt", "stdout.txt" and "stderr.txt" there.
inline RunResult runIn(const std::filesystem::path& dir, const std::string& command, const std::string& input = "") {
    std::ofstream(dir / "stdin.txt") << input;
    const std::string line = "cd '" + dir.string() + "' && " + command + " < stdin.txt > stdout.txt 2> stderr.txt";
    const int raw = std::system(line.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(dir / "stdout.txt");
    r.err = readFile(dir / "stderr.txt");
    return r;
}

// The video and audio drivers that open no window or device, put before a skybolt command.
inline constexpr const char* kDummyDevices = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
