/*
 * Keeps the window's choices as key=value text, read at load and replaced whole at save. load()
 * hands the file's text to parse(), which starts from the defaults and overrides only what it can
 * accept, so reading has no error to report. text() writes the same keys that parse() reads, and
 * save() does report failure.
 */
#include "host/desktop/WindowSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "engine/services/AtomicFile.h"
#include "engine/services/RegularFile.h"

namespace skybolt {
namespace {

// The file holds three short lines; anything much bigger is not ours.
constexpr size_t kMaxFileBytes = 4096;

std::optional<long long> wholeNumber(const std::string& text) {
    // Eighteen characters hold at most 999999999999999999, which fits a long long, so the later
    // range checks see the true number.
    if (text.empty() || text.size() > 18) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return v;
}

}  // namespace

bool WindowSettings::validSize(long long w, long long h) { return w >= 48 && h >= 80 && w <= 16384 && h <= 16384; }

WindowSettings WindowSettings::load(const std::string& dataDir) {
    if (dataDir.empty()) return {};
    std::string text;
    int err = 0;
    if (engine::readRegularFile((std::filesystem::path(dataDir) / kFileName).string(), kMaxFileBytes, text, err) !=
        engine::FileRead::Read)
        return {};
    return parse(text);
}

WindowSettings WindowSettings::parse(const std::string& text) {
    WindowSettings s;
    std::istringstream in(text);
    std::optional<long long> w, h, x, y;
    for (std::string line; std::getline(in, line);) {
        // getline leaves the '\r' of a CRLF file, which would make "480\r" fail as a number.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        // The last line for a key wins even when it is malformed: "width=500" and then "width=abc"
        // leaves no width, so the default size stays.
        if (key == "width") w = wholeNumber(value);
        else if (key == "height") h = wholeNumber(value);
        else if (key == "fullscreen" && (value == "0" || value == "1")) s.fullscreen = value == "1";
        else if (key == "integer_scale" && (value == "0" || value == "1")) s.integerScale = value == "1";
        else if (key == "x") x = wholeNumber(value);
        else if (key == "y") y = wholeNumber(value);
    }
    // The size is one value: half of a good pair is not kept.
    if (w && h && validSize(*w, *h)) {
        s.width = int(*w);
        s.height = int(*h);
    }
    constexpr long long kFarthest = 100000;  // beyond any arrangement of displays
    // Like the size, the place needs both halves. Negative coordinates are accepted.
    if (x && y && std::llabs(*x) <= kFarthest && std::llabs(*y) <= kFarthest) {
        s.x = int(*x);
        s.y = int(*y);
    }
    return s;
}

std::string WindowSettings::text() const {
    return "width=" + std::to_string(width) + "\nheight=" + std::to_string(height) +
           "\nfullscreen=" + (fullscreen ? "1" : "0") + "\ninteger_scale=" + (integerScale ? "1" : "0") + "\n" +
           (x && y ? "x=" + std::to_string(*x) + "\ny=" + std::to_string(*y) + "\n" : "");
}

bool WindowSettings::save(const std::string& dataDir) const {
    if (dataDir.empty()) return false;
    std::error_code ec;
    // With the error_code a folder that can't be created doesn't throw; the result comes from the
    // write alone.
    std::filesystem::create_directories(dataDir, ec);
    int err = 0;
    return engine::AtomicFile::replace((std::filesystem::path(dataDir) / kFileName).string(), text(), err) !=
           engine::AtomicFile::Result::Failed;
}

void WindowSettings::fitInto(int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0) return;  // the display's size is unknown
    // The minimum is applied last and wins: a usable width of 30 still gives 48.
    width = std::max(48, std::min(width, usableWidth));
    height = std::max(80, std::min(height, usableHeight));
}

}  // namespace skybolt
