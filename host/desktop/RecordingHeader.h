#pragma once
// What a recording says about the run it was made in, in "#" lines that
// older builds read as comments:
//   # run --seed 5 --battle 2 --plane 1 --lang en --host-music 1
// at the start names every option that changes the run, and
//   # setting int|bool|float KEY VALUE
// lines give every number and switch the settings store held when it began
// (its strings shape no run); a replay applies them. A recording ends with
//   # end FRAMES HASH
// (the frames stepped, and the battle's hash then or "-" outside a battle),
// which a replay of a recording that has a "# run" line requires: without it
// the file was cut short.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/StoreFormat.h"
#include "host/desktop/CommandLine.h"

namespace skybolt {

// The header lines for a run with `options` (`language` as the game uses it)
// from the store's `settings`, each with its line break.
std::string recordingHeader(const HostOptions& options, const std::string& language,
                            const engine::StoreValues& settings);

// What a recording's header says beyond the command line.
struct RecordedRun {
    bool isRecording = false;     // it has a "# run" line, so its end line is required
    engine::StoreValues settings;  // the "# setting" lines
};

// Reads the "# run" and "# setting" lines among `comments` (the script's
// leading comment lines): the options into `options`, for every option the
// command line did not give itself. Returns false with `error` for a line
// that does not parse.
bool applyRecordingHeader(const std::vector<std::string>& comments, HostOptions& options, RecordedRun& run,
                          std::string& error);

// The store's numbers and switches (what "# setting" lines hold).
engine::StoreValues settingsThatShapeARun(const engine::StoreValues& all);

struct RecordingEnd {
    long long frames = 0;
    std::optional<uint64_t> hash;  // none: the run did not end in a battle
};

std::string formatRecordingEnd(const RecordingEnd& end);  // with its line break
// Null unless `line` is an end line ("# end ..."); `error` set when it is one but malformed.
std::optional<RecordingEnd> parseRecordingEnd(const std::string& line, std::string& error);
bool isRecordingEndLine(const std::string& line);

}  // namespace skybolt
