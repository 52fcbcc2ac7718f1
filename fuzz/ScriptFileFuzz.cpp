// Whole scripts and recordings, read as the host reads them: the reader
// hands out every byte as lines (none longer than its limit), a recording's
// run line either parses to options the command line accepts or is refused
// with one short line, and an end line that parses is written back the same.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "host/desktop/RecordingHeader.h"
#include "host/desktop/ScriptCommand.h"
#include "host/desktop/ScriptReader.h"

namespace {

void checkShortLine(const std::string& message) {
    FUZZ_CHECK(message.size() < 300);
    for (char c : message) FUZZ_CHECK(c >= 0x20 && c < 0x7f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = memfd_create("script", 0);
    if (fd < 0) return 0;
    FUZZ_CHECK(::write(fd, data, size) == ssize_t(size));
    skybolt::ScriptReader reader;
    std::string error;
    FUZZ_CHECK(reader.open("/proc/self/fd/" + std::to_string(fd), error));
    ::close(fd);

    skybolt::HostOptions options;
    skybolt::RecordedRun recording;
    const std::vector<std::string> comments = reader.leadingComments();
    if (skybolt::applyRecordingHeader(comments, options, recording, error)) {
        // The settings read write back as the same lines.
        const std::string header = skybolt::recordingHeader(options, "en", recording.settings);
        std::vector<std::string> lines;
        for (size_t at = 0, next; (next = header.find('\n', at)) != std::string::npos; at = next + 1)
            lines.push_back(header.substr(at, next - at));
        skybolt::HostOptions reread;
        skybolt::RecordedRun again;
        FUZZ_CHECK(skybolt::applyRecordingHeader(lines, reread, again, error));
        FUZZ_CHECK(again.settings.size() == recording.settings.size());
        FUZZ_CHECK(!options.battleLevel || (options.battleLevel >= 1 && options.battleLevel <= 8));
        FUZZ_CHECK(options.language.empty() || options.language == "en" || options.language == "zh");
    } else {
        checkShortLine(error);
    }

    std::string read, line;
    long long lines = 0;
    for (;;) {
        const skybolt::ScriptReader::Status status = reader.next(line, error);
        if (status != skybolt::ScriptReader::Status::Line) {
            FUZZ_CHECK(status != skybolt::ScriptReader::Status::ReadFailed);
            if (status == skybolt::ScriptReader::Status::End) FUZZ_CHECK(read.size() >= size);
            break;
        }
        ++lines;
        FUZZ_CHECK(reader.lineNumber() == lines);
        FUZZ_CHECK(line.size() <= skybolt::ScriptReader::kMaxLineBytes);
        read += line + "\n";
        if (size_t(lines) <= comments.size()) FUZZ_CHECK(line == comments[size_t(lines - 1)]);
        if (skybolt::isRecordingEndLine(line)) {
            if (const auto end = skybolt::parseRecordingEnd(line, error)) {
                const std::string again = skybolt::formatRecordingEnd(*end);
                const auto reread = skybolt::parseRecordingEnd(again.substr(0, again.size() - 1), error);
                FUZZ_CHECK(reread && reread->frames == end->frames && reread->hash == end->hash);
            } else {
                checkShortLine(error);
            }
            continue;
        }
        skybolt::ScriptCommand c;
        if (!skybolt::parseScriptLine(line, c, error)) checkShortLine(error);
    }
    // Every byte came back, in order (a missing last line break aside).
    FUZZ_CHECK(read.compare(0, size, std::string(reinterpret_cast<const char*>(data), size)) == 0 ||
               read.size() < size);
    return 0;
}
