#include "host/desktop/ScriptRecorder.h"

namespace skybolt {

ScriptRecorder::~ScriptRecorder() { finish(); }

bool ScriptRecorder::open(const std::string& path, const std::string& comment) {
    finish();
    file_ = path == "-" ? stdout : std::fopen(path.c_str(), "w");
    frames_ = 0;
    if (file_) std::fprintf(file_, "# %s\n", comment.c_str());
    return file_ != nullptr;
}

void ScriptRecorder::writeFrames() {
    if (!file_ || frames_ == 0) return;
    ScriptCommand wait;
    wait.kind = ScriptCommand::Kind::Frames;
    wait.frames = frames_;
    std::fprintf(file_, "%s\n", formatScriptCommand(wait).c_str());
    frames_ = 0;
}

void ScriptRecorder::record(const ScriptCommand& command) {
    if (!file_) return;
    writeFrames();
    std::fprintf(file_, "%s\n", formatScriptCommand(command).c_str());
    // Kept current on disk, so a run that is killed still leaves its input.
    std::fflush(file_);
}

void ScriptRecorder::finish() {
    if (!file_) return;
    writeFrames();
    if (file_ == stdout) std::fflush(file_);
    else std::fclose(file_);
    file_ = nullptr;
}

}  // namespace skybolt
