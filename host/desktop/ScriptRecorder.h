#pragma once
// Writes the input of a run as a script: every input event as its script
// line, with "frames N" for the frames that passed in between, so that
// replaying the file feeds the same input at the same frames. A file is
// written through engine::AtomicFile: it appears under its name, whole, when
// the run ends (a killed run leaves its input in the temporary file beside it).

#include <cstdio>
#include <string>

#include "engine/services/AtomicFile.h"
#include "host/desktop/ScriptCommand.h"

namespace skybolt {

class ScriptRecorder {
public:
    ScriptRecorder() = default;
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // Starts the file ("-": standard output) with `header`, lines of text
    // each ending in a line break. False (and why) when it cannot be created.
    bool open(const std::string& path, const std::string& header, std::string& error);
    bool isOpen() const { return open_; }
    // Where the recording so far can be read while it runs (empty for standard output).
    const std::string& inProgressPath() const { return file_.temporaryPath(); }

    // One frame was stepped.
    void frame() { ++frames_; }
    // An input event delivered before the next frame.
    void record(const ScriptCommand& command);
    // Writes the frames since the last event and `last` (a whole line, may be
    // empty), and closes the file. False (and why) when any of the recording
    // could not be written.
    bool finish(const std::string& last, std::string& error);
    // Closes without a last line; a file is not put in place.
    void abandon();

private:
    void put(const std::string& text);
    void writeFrames();

    bool open_ = false;
    bool toStdout_ = false;
    bool failed_ = false;
    int error_ = 0;
    engine::AtomicFile file_;
    long long frames_ = 0;
};

}  // namespace skybolt
