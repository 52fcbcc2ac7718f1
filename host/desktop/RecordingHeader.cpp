/*
 * Writes and reads the comment lines that let a recording be replayed under the conditions it was
 * made in. recordingHeader() turns options and stored settings into text, and
 * applyRecordingHeader() takes that text back, running the "# run" words through the ordinary
 * command line parser. Values the user gave for the replay win over recorded ones. The end line
 * has its own pair, formatRecordingEnd() and parseRecordingEnd(). Writer and reader share the
 * marks below, so changing a mark makes existing recordings unreadable.
 */
#include "host/desktop/RecordingHeader.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "host/desktop/TextExcerpt.h"

namespace skybolt {
namespace {

constexpr const char* kRunMark = "# run ";
constexpr const char* kEndMark = "# end ";
constexpr const char* kSettingMark = "# setting ";

// Keys the game itself uses: a line can hold them without quoting.
bool plainKey(const std::string& key) {
    // Checked when writing as well as when reading: a space in a key would split it into two
    // words, and the line would no longer have its three fields.
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') return false;
    }
    return true;
}

// The line must already be known to start with kSettingMark, since that many characters are cut
// off unseen.
bool parseSetting(const std::string& line, std::string& key, engine::StoreValue& value, std::string& error) {
    std::istringstream words(line.substr(std::char_traits<char>::length(kSettingMark)));
    std::string type, text, extra;
    words >> type >> key >> text;
    // Set before any check so that every early return below carries it; the end of the function
    // clears it again.
    error = "the setting line '" + excerpt(line) + "' is not '# setting int|bool|float KEY VALUE'";
    // An empty text means fewer than three words, and a readable extra means more than three.
    if (text.empty() || (words >> extra) || !plainKey(key)) return false;
    errno = 0;
    char* end = nullptr;
    if (type == "int") {
        // long may be wider than int, so the range is tested apart from errno: 2147483648 can
        // parse without an error and is still refused.
        const long v = std::strtol(text.c_str(), &end, 10);
        if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
        value = int(v);
    } else if (type == "bool") {
        if (text != "true" && text != "false") return false;
        value = text == "true";
    } else if (type == "float") {
        // errno is not consulted here, so a tiny denormal value that strtof flags as out of range
        // still loads.
        const float v = std::strtof(text.c_str(), &end);
        if (*end != '\0') return false;
        value = v;
    } else {
        return false;
    }
    error.clear();
    return true;
}

// Searching backwards from position 0 can match only at the very start, so the rest of the line is
// not scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Looks at each character first because strtoull itself would take leading spaces and a sign,
// turning "-1" into a huge number. Twenty characters are enough for the largest 64-bit value in
// decimal; a 20-digit number beyond it is caught by errno.
bool wholeNumber(const std::string& word, unsigned long long& out, int base) {
    if (word.empty() || word.size() > 20) return false;
    for (char c : word) {
        if (!(c >= '0' && c <= '9') && !(base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))) return false;
    }
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(word.c_str(), &end, base);
    return errno == 0 && *end == '\0';
}

}  // namespace

engine::StoreValues settingsThatShapeARun(const engine::StoreValues& all) {
    engine::StoreValues shaping;
    for (const auto& [key, value] : all) {
        // Settings left out here never reach the header, so a replay cannot restore them: strings,
        // and values whose key is not plain.
        if (plainKey(key) && !std::holds_alternative<std::string>(value)) shaping.emplace(key, value);
    }
    return shaping;
}

std::string recordingHeader(const HostOptions& o, const std::string& language, const engine::StoreValues& settings) {
    std::string first = "# recorded by skybolt --record";
    if (o.seed) first += "; replay with --seed " + std::to_string(*o.seed);
    std::string run = kRunMark;
    if (o.seed) run += "--seed " + std::to_string(*o.seed) + " ";
    // The plane is written only together with a battle, as it is read back only together with one.
    if (o.battleLevel > 0) run += "--battle " + std::to_string(o.battleLevel) + " --plane " + std::to_string(o.battlePlane) + " ";
    run += "--lang " + language;
    if (o.hostMusicGiven) run += " --host-music " + std::to_string(o.hostMusic);  // none: the stored option held
    std::string lines = first + "\n" + run + "\n";
    for (const auto& [key, value] : settingsThatShapeARun(settings)) {
        if (auto i = std::get_if<int>(&value)) lines += kSettingMark + std::string("int ") + key + " " + std::to_string(*i);
        if (auto b = std::get_if<bool>(&value)) lines += kSettingMark + std::string("bool ") + key + (*b ? " true" : " false");
        if (auto f = std::get_if<float>(&value)) lines += kSettingMark + std::string("float ") + key + " " + engine::storeFloatText(*f);
        lines += "\n";
    }
    return lines;
}

// On false, settings from earlier lines may already be in the recording and options already
// changed, so the caller should drop both.
bool applyRecordingHeader(const std::vector<std::string>& comments, HostOptions& o, RecordedRun& recording,
                          std::string& error) {
    recording = RecordedRun{};
    for (const std::string& line : comments) {
        if (startsWith(line, kSettingMark)) {
            std::string key;
            engine::StoreValue value;
            if (!parseSetting(line, key, value, error)) return false;
            // If a key appears twice, the later line wins.
            recording.settings[key] = value;
            continue;
        }
        // Only the first "# run" line counts; later ones and ordinary comments are passed over.
        if (!startsWith(line, kRunMark) || recording.isRecording) continue;
        std::istringstream words(line.substr(std::char_traits<char>::length(kRunMark)));
        // Stands where a command line has the program's name, so the recorded words start at index
        // 1.
        std::vector<std::string> args{"skybolt"};
        for (std::string w; words >> w;) {
            // The name takes one place, so 16 words are accepted and the 17th is refused.
            if (args.size() > 16) {
                error = "too many options";
                return false;
            }
            args.push_back(w);
        }
        // These pointers look into the strings of args, which must not change until parsing is
        // done.
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        HostOptions recorded;
        if (!parseCommandLine(int(argv.size()), argv.data(), recorded, error)) return false;
        // Only the options that shape the run; a recording names no files.
        if (recorded.headless || !recorded.scriptPath.empty() || !recorded.recordPath.empty() ||
            !recorded.dataDir.empty() || !recorded.resourcesDir.empty() || !recorded.screenshotsDir.empty() ||
            recorded.windowGiven || recorded.fullscreenGiven || recorded.autopilot || recorded.displayHz ||
            recorded.mute || recorded.showHelp || recorded.showVersion) {
            error = "a recording names only --seed, --battle, --plane, --lang and --host-music";
            return false;
        }
        recording.isRecording = true;
        if (!o.seed) o.seed = recorded.seed;
        // Battle and plane move as a pair: a level given on the command line keeps its own plane
        // instead of getting the recorded one.
        if (o.battleLevel == 0 && recorded.battleLevel > 0) {
            o.battleLevel = recorded.battleLevel;
            o.battlePlane = recorded.battlePlane;
        }
        if (o.language.empty()) o.language = recorded.language;
        if (!o.hostMusicGiven) {
            o.hostMusic = recorded.hostMusic;  // the recorded run's answer, as if given
            o.hostMusicGiven = true;
        }
    }
    return true;
}

std::string formatRecordingEnd(const RecordingEnd& end) {
    // Room enough: the mark takes 6 characters, the frames at most 20, the hash 16, and the space
    // and line break 2, which makes 44.
    char line[80];
    if (end.hash) std::snprintf(line, sizeof line, "%s%lld %016" PRIx64 "\n", kEndMark, end.frames, *end.hash);
    else std::snprintf(line, sizeof line, "%s%lld -\n", kEndMark, end.frames);
    return line;
}

bool isRecordingEndLine(const std::string& line) { return startsWith(line, kEndMark); }

std::optional<RecordingEnd> parseRecordingEnd(const std::string& line, std::string& error) {
    if (!isRecordingEndLine(line)) return std::nullopt;
    std::istringstream words(line.substr(std::char_traits<char>::length(kEndMark)));
    std::string frames, hash, extra;
    words >> frames >> hash;
    unsigned long long f = 0, h = 0;
    // The limit of 2^62 keeps the cast to long long below in range. "# end 5400 -" gives 5400
    // frames and no hash; a hash of fewer than 16 digits is accepted, a longer one is not.
    if (!wholeNumber(frames, f, 10) || f > (1ull << 62) || hash.empty() || (words >> extra) ||
        (hash != "-" && (hash.size() > 16 || !wholeNumber(hash, h, 16)))) {
        error = "the end line '" + excerpt(line) + "' is not '# end FRAMES HASH'";
        return std::nullopt;
    }
    RecordingEnd end;
    end.frames = (long long)f;
    if (hash != "-") end.hash = uint64_t(h);
    return end;
}

}  // namespace skybolt
