/*
 * Writes JSON text piece by piece to the end of a string the caller owns. Each value, and each
 * opening bracket, first goes through separate(), which decides on a comma from a stack holding
 * one flag per open container. The caller must pair every begin with its end and put a key before
 * each value in an object, as nothing here checks the nesting.
 */
#include "game/state/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace skybolt {

void JsonWriter::separate() {
    // A value right after its key takes no comma, because the key has already placed it: in
    // {"a":1,"b":2} the comma is written when "b" goes out as a key.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    // The name is written as a string value, which escapes it and adds the comma. The flag must be
    // set afterwards, or separate() would use it up on the name itself.
    value(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

namespace {

// The length of the well-formed UTF-8 sequence starting at `i` (a byte of 0x80
// or above), or 0 when it is not one: no overlong forms, no surrogates, nothing past U+10FFFF.
size_t utf8SequenceLength(std::string_view s, size_t i) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
    }
    return n;
}

}  // namespace

JsonWriter& JsonWriter::value(std::string_view s) {
    separate();
    out_ += '"';
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // Bytes that are not UTF-8 (a hand-edited settings key, say) become U+FFFD, so the dump always parses.
            const size_t n = utf8SequenceLength(s, i);
            if (n == 0) out_ += "\\ufffd";
            else out_.append(s.substr(i, n));
            // The loop's own ++i covers the last byte. A bad byte advances by one only, so a quote
            // following a broken sequence is still seen and escaped.
            i += n == 0 ? 0 : n - 1;
            continue;
        }
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out_ += buf;
            } else {
                out_ += char(c);
            }
        }
    }
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::value(bool b) {
    separate();
    out_ += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(int64_t v) {
    separate();
    out_ += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::value(double v) {
    separate();
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(v)) {
        out_ += "null";
        return *this;
    }
    char buf[32];
    // Nine significant digits are enough to read a float back exactly; a double may lose its last
    // digits.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    out_ += buf;
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::raw(std::string_view json) {
    // The text is copied unchecked, so it must be one complete JSON value.
    separate();
    out_ += json;
    return *this;
}

}  // namespace skybolt
