#include "host/desktop/WindowSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace skybolt {
namespace {

std::optional<long long> wholeNumber(const std::string& text) {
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
    WindowSettings s;
    if (dataDir.empty()) return s;
    std::ifstream in(std::filesystem::path(dataDir) / kFileName);
    std::optional<long long> w, h, x, y;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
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
    if (x && y && std::llabs(*x) <= kFarthest && std::llabs(*y) <= kFarthest) {
        s.x = int(*x);
        s.y = int(*y);
    }
    return s;
}

bool WindowSettings::save(const std::string& dataDir) const {
    if (dataDir.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const fs::path path = fs::path(dataDir) / kFileName;
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "width=" << width << "\nheight=" << height << "\nfullscreen=" << (fullscreen ? 1 : 0)
            << "\ninteger_scale=" << (integerScale ? 1 : 0) << "\n";
        if (x && y) out << "x=" << *x << "\ny=" << *y << "\n";
        if (!out.flush()) return false;
    }
    fs::rename(temporary, path, ec);
    if (ec) fs::remove(temporary, ec);
    return !ec;
}

}  // namespace skybolt
