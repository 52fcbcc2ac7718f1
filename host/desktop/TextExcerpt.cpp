/*
 * Makes text printable for messages, cutting long input and marking the cut with dots.
 */
#include "host/desktop/TextExcerpt.h"

#include <cstdio>

namespace skybolt {

std::string excerpt(const std::string& text) {
    std::string out;
    const size_t shown = text.size() > kExcerptBytes ? kExcerptBytes : text.size();
    for (size_t i = 0; i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, as \x5c, so a literal "\x0a" in the input can't pass for a
        // line break.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    if (shown < text.size()) out += "...";
    return out;
}

}  // namespace skybolt
