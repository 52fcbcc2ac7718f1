/*
 * Translates between a line of script text and a ScriptCommand, in both directions from one table.
 * parseScriptLine() strips the comment, splits the rest into words, finds the verb and lets its
 * argument form decide how many words must follow, how they are checked and which field they fill.
 * formatScriptCommand() looks the verb up by kind and writes the same form back. A change to an
 * argument form therefore has to be made in both switches, or recorded scripts stop parsing.
 */
#include "host/desktop/ScriptCommand.h"

#include <cctype>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "host/desktop/Controls.h"
#include "host/desktop/TextExcerpt.h"

namespace skybolt {
namespace {

using Kind = ScriptCommand::Kind;

// Upper limit for the "frames" command; a checkpoint's frame has its own, larger one.
constexpr long long kMaxFrames = 100000000;

// args names the form of the arguments, not their meaning: tap, tilt and stick all share Point.
struct Verb {
    const char* name;
    Kind kind;
    enum Args { NoArgs, Seconds, Count, Point, Path, ControlName, OnOff, Item, Percent, FrameHash } args;
};

// Each kind except None has exactly one row, and each name is unique; lookups by name and by kind
// both rely on this.
constexpr Verb kVerbs[] = {
    {"wait", Kind::Wait, Verb::Seconds},     {"frames", Kind::Frames, Verb::Count},
    {"tap", Kind::Tap, Verb::Point},         {"down", Kind::Down, Verb::Point},
    {"move", Kind::Move, Verb::Point},       {"up", Kind::Up, Verb::Point},
    {"tilt", Kind::Tilt, Verb::Point},       {"back", Kind::Back, Verb::NoArgs},
    {"background", Kind::Background, Verb::NoArgs},
    {"foreground", Kind::Foreground, Verb::NoArgs},
    {"surface", Kind::Surface, Verb::NoArgs},
    {"screenshot", Kind::Screenshot, Verb::Path}, {"dump", Kind::Dump, Verb::Path},
    {"quit", Kind::Quit, Verb::NoArgs},
    {"press", Kind::Press, Verb::ControlName},   {"release", Kind::Release, Verb::ControlName},
    {"stick", Kind::Stick, Verb::Point},         {"focuslost", Kind::FocusLost, Verb::NoArgs},
    {"invincible", Kind::Invincible, Verb::OnOff}, {"give", Kind::Give, Verb::Item},
    {"gauge", Kind::Gauge, Verb::Percent},       {"autopilot", Kind::Autopilot, Verb::OnOff},
    {"checkpoint", Kind::Checkpoint, Verb::FrameHash},
};

// Plain decimal text only: an optional minus sign, digits with an optional
// fraction, and an optional exponent (the recorder's "%.9g" writes one for
// very small or large values). No hexadecimal, "inf", "nan" or plus sign.
bool isDecimal(const std::string& word) {
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" fail.
    size_t i = 0, digits = 0;
    if (i < word.size() && word[i] == '-') ++i;
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i) ++digits;
    if (i < word.size() && word[i] == '.') {
        for (++i; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i) ++digits;
    }
    if (digits == 0) return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '-' || word[i] == '+')) ++i;
        // An exponent needs digits of its own: "1e-05" passes, "1e" and "1e-" do not.
        size_t exponentDigits = 0;
        for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i) ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    // Anything left over, as in "12px", makes the word no number.
    return i == word.size();
}

bool parseNumber(const std::string& word, double& out) {
    if (!isDecimal(word)) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    // The form alone does not bound the size: "1e999" is valid decimal text but overflows, which
    // errno reports. The output is left alone on failure.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// A count: digits only.
bool parseCount(const std::string& word, long long limit, long long& out) {
    // Eighteen digits stay below 10^18 and so fit a long long, which means the sum below cannot
    // overflow before it is compared with the limit.
    if (word.empty() || word.size() > 18) return false;
    long long v = 0;
    for (char c : word) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + (c - '0');
    }
    if (v > limit) return false;
    out = v;
    return true;
}

}  // namespace

bool parseScriptLine(const std::string& rawLine, ScriptCommand& out, std::string& error) {
    // Start from defaults so nothing of an earlier line survives; a blank or comment line returns
    // true with Kind::None.
    out = ScriptCommand{};
    // A NUL would silently cut every C string made from the line.
    if (const size_t nul = rawLine.find('\0'); nul != std::string::npos) {
        error = "NUL byte in the line after '" + excerpt(rawLine.substr(0, nul)) + "'";
        return false;
    }
    // The cut is made wherever the first '#' stands, and words are split at white space, so a path
    // argument can hold neither.
    std::string line = rawLine.substr(0, rawLine.find('#'));
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return true;

    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs) {
        if (words[0] == v.name) verb = &v;
    }
    if (!verb) {
        error = "unknown command '" + excerpt(words[0]) + "'";
        return false;
    }
    // Two words for a point or a frame with its hash, none for NoArgs, one for every other form.
    const size_t want = verb->args == Verb::NoArgs ? 0 : verb->args == Verb::Point || verb->args == Verb::FrameHash ? 2 : 1;
    if (words.size() - 1 != want) {
        error = "'" + excerpt(words[0]) + "' takes " + std::to_string(want) + " argument" + (want == 1 ? "" : "s");
        return false;
    }
    // Set before the arguments are checked, so after a false return the command may be half filled
    // and must not be run.
    out.kind = verb->kind;
    switch (verb->args) {
    case Verb::NoArgs:
        break;
    case Verb::Seconds:
        if (!parseNumber(words[1], out.seconds) || out.seconds < 0 || out.seconds > 1e6) {
            error = "bad number of seconds '" + excerpt(words[1]) + "'";
            return false;
        }
        break;
    case Verb::Count:
        if (!parseCount(words[1], kMaxFrames, out.frames)) {
            error = "bad frame count '" + excerpt(words[1]) + "'";
            return false;
        }
        break;
    case Verb::Point: {
        double x = 0, y = 0;
        // The bound also keeps the casts to float well within range. It is the only one applied
        // here, for screen points and for tilt or stick axes alike.
        if (!parseNumber(words[1], x) || !parseNumber(words[2], y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6) {
            error = "bad number in '" + excerpt(words[1] + " " + words[2]) + "'";
            return false;
        }
        out.x = float(x);
        out.y = float(y);
        break;
    }
    case Verb::Path:
        out.path = words[1];
        break;
    case Verb::ControlName:
        // The lookup only checks the name; the command keeps the text, which can be written back
        // unchanged.
        if (!controlFromName(words[1])) {
            error = "unknown control '" + excerpt(words[1]) + "'";
            return false;
        }
        out.name = words[1];
        break;
    case Verb::OnOff:
        if (words[1] != "on" && words[1] != "off") {
            error = "'" + words[0] + "' takes on or off, not '" + excerpt(words[1]) + "'";
            return false;
        }
        out.on = words[1] == "on";
        break;
    case Verb::Item: {
        double k = 0;
        // Compared with its floor to demand a whole number: "3" and "3.0" both give 3, "2.5" is
        // refused.
        if (!parseNumber(words[1], k) || k < 1 || k > 10 || k != std::floor(k)) {
            error = "'give' takes a pickup kind 1-10, not '" + excerpt(words[1]) + "'";
            return false;
        }
        out.item = int(k);
        break;
    }
    case Verb::FrameHash: {
        double n = 0;
        char* end = nullptr;
        errno = 0;
        const unsigned long long h = std::strtoull(words[2].c_str(), &end, 16);
        // strtoull would also accept a sign or "0x", so all 16 characters must be hexadecimal
        // digits. Sixteen of them fill 64 bits exactly and cannot overflow.
        const bool hex = words[2].size() == 16 && std::all_of(words[2].begin(), words[2].end(), [](char ch) {
            return std::isxdigit(static_cast<unsigned char>(ch)) != 0;
        });
        // Up to 1e12 a double holds every whole number exactly, so reading the frame through
        // parseNumber() loses nothing.
        if (!parseNumber(words[1], n) || n < 0 || n > 1e12 || n != std::floor(n) || !hex || errno != 0 || *end != '\0') {
            error = "'checkpoint' takes a frame and a 16-digit hexadecimal hash";
            return false;
        }
        out.frames = (long long)n;
        out.hash = uint64_t(h);
        break;
    }
    case Verb::Percent: {
        double p = 0;
        if (!parseNumber(words[1], p) || p < 0 || p > 100) {
            error = "'gauge' takes a percentage 0-100, not '" + excerpt(words[1]) + "'";
            return false;
        }
        out.percent = float(p);
        break;
    }
    }
    return true;
}

// Kind::None has no row in the table, so it falls through the loop and gives an empty string.
std::string formatScriptCommand(const ScriptCommand& c) {
    for (const Verb& v : kVerbs) {
        if (v.kind != c.kind) continue;
        char buf[128];
        switch (v.args) {
        case Verb::NoArgs: return v.name;
        // Nine significant digits bring any float back exactly, which covers the points and
        // percentages below. Seconds are a double and are rounded to nine digits: 1/60 is written
        // as 0.0166666667.
        case Verb::Seconds: std::snprintf(buf, sizeof buf, "%s %.9g", v.name, c.seconds); return buf;
        case Verb::Count: std::snprintf(buf, sizeof buf, "%s %lld", v.name, c.frames); return buf;
        case Verb::Point: std::snprintf(buf, sizeof buf, "%s %.9g %.9g", v.name, double(c.x), double(c.y)); return buf;
        case Verb::Path: return std::string(v.name) + " " + c.path;
        case Verb::ControlName: return std::string(v.name) + " " + c.name;
        case Verb::OnOff: return std::string(v.name) + (c.on ? " on" : " off");
        case Verb::Item: std::snprintf(buf, sizeof buf, "%s %d", v.name, c.item); return buf;
        case Verb::FrameHash:
            // Padded with zeros because the parser insists on 16 digits: a hash of 0xab becomes
            // 00000000000000ab.
            std::snprintf(buf, sizeof buf, "%s %lld %016llx", v.name, c.frames, (unsigned long long)c.hash);
            return buf;
        case Verb::Percent: std::snprintf(buf, sizeof buf, "%s %.9g", v.name, double(c.percent)); return buf;
        }
    }
    return "";
}

}  // namespace skybolt
