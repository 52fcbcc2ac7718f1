#pragma once
// Writes the input of a run as a script: every input event as its script
// line, with "frames N" for the frames that passed in between, so that
// replaying the file feeds the same input at the same frames.

#include <cstdio>
#include <string>

#include "host/desktop/ScriptCommand.h"

namespace skybolt {

class ScriptRecorder {
public:
    ScriptRecorder() = default;
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // Starts the file with `comment` as a "#" line. False when it cannot be created.
    bool open(const std::string& path, const std::string& comment);
    bool isOpen() const { return file_ != nullptr; }

    // One frame was stepped.
    void frame() { ++frames_; }
    // An input event delivered before the next frame.
    void record(const ScriptCommand& command);
    // Writes the frames since the last event and closes the file.
    void finish();

private:
    void writeFrames();

    std::FILE* file_ = nullptr;
    long long frames_ = 0;
};

}  // namespace skybolt
