/*
 * Turns a run's input into script text, sent to standard output or to a file that is put in place
 * only on commit. Stepped frames are merely counted, and the count becomes one line when an event
 * or the end needs it. After a failed write, nothing more is written, and finish() reports the
 * error kept from it.
 */
#include "host/desktop/ScriptRecorder.h"

#include <cerrno>
#include <cstring>

namespace skybolt {

ScriptRecorder::~ScriptRecorder() { abandon(); }

bool ScriptRecorder::open(const std::string& path, const std::string& header, std::string& error) {
    abandon();
    // frame() counts even while nothing is open, so each recording starts again from zero.
    frames_ = 0;
    failed_ = false;
    error_ = 0;
    toStdout_ = path == "-";
    if (!toStdout_ && !file_.open(path)) {
        error = std::strerror(file_.error());
        return false;
    }
    open_ = true;
    put(header);
    return true;
}

void ScriptRecorder::put(const std::string& text) {
    if (!open_ || failed_ || text.empty()) return;
    bool ok = true;
    if (toStdout_) {
        // Kept current, so a run that is killed still leaves its input.
        ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
        if (!ok) error_ = errno;
    } else {
        ok = file_.write(text);  // straight to the file: no buffer to lose
        if (!ok) error_ = file_.error();
    }
    failed_ = !ok;
}

void ScriptRecorder::writeFrames() {
    if (frames_ == 0) return;
    ScriptCommand wait;
    wait.kind = ScriptCommand::Kind::Frames;
    wait.frames = frames_;
    put(formatScriptCommand(wait) + "\n");
    frames_ = 0;
}

void ScriptRecorder::record(const ScriptCommand& command) {
    if (!open_) return;
    // The frames go first: three frames and then an event must replay in that order.
    writeFrames();
    put(formatScriptCommand(command) + "\n");
}

bool ScriptRecorder::finish(const std::string& last, std::string& error) {
    if (!open_) return true;
    writeFrames();
    put(last);
    // Cleared only after the last put(), which writes nothing once this is false.
    open_ = false;
    if (!toStdout_ && !failed_) {
        if (file_.commit() == engine::AtomicFile::Result::Failed) {
            failed_ = true;
            error_ = file_.error();
        }
    }
    file_.discard();
    if (failed_) error = std::strerror(error_);
    return !failed_;
}

void ScriptRecorder::abandon() {
    open_ = false;
    file_.discard();
}

}  // namespace skybolt
