// The script line parser: an accepted line holds no NUL byte, formats to a
// line that parses back to the same command, and a refusal is one short line.

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "host/desktop/ScriptCommand.h"

namespace {

bool sameCommand(const skybolt::ScriptCommand& a, const skybolt::ScriptCommand& b) {
    return a.kind == b.kind && std::memcmp(&a.seconds, &b.seconds, sizeof a.seconds) == 0 && a.frames == b.frames &&
           std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 && a.path == b.path &&
           a.name == b.name && a.on == b.on && a.item == b.item &&
           std::memcmp(&a.percent, &b.percent, sizeof a.percent) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    skybolt::ScriptCommand command;
    std::string error;
    if (!skybolt::parseScriptLine(line, command, error)) {
        FUZZ_CHECK(!error.empty() && error.size() < 200);
        for (char c : error) FUZZ_CHECK(c >= 0x20 && c < 0x7f);
        return 0;
    }
    FUZZ_CHECK(line.find('\0') == std::string::npos);
    if (command.kind == skybolt::ScriptCommand::Kind::None) return 0;

    const std::string formatted = skybolt::formatScriptCommand(command);
    skybolt::ScriptCommand again;
    FUZZ_CHECK(skybolt::parseScriptLine(formatted, again, error));
    FUZZ_CHECK(skybolt::formatScriptCommand(again) == formatted);
    // Points and counts survive exactly; seconds to the nine digits written.
    again.seconds = command.seconds;
    FUZZ_CHECK(sameCommand(command, again));
    return 0;
}
