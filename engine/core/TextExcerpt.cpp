/*
 * Builds the quote piece by piece, a piece being one plain character or a four-character escape.
 */
#include "engine/core/TextExcerpt.h"

#include <cstdio>

namespace engine {

std::string excerpt(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        char piece[8] = {ch, '\0'};
        if (c < 0x20 || c >= 0x7f || c == '\\') std::snprintf(piece, sizeof piece, "\\x%02x", c);
        // Tested before appending, so no escape is cut: at 38 characters an escape would make 42,
        // so the quote ends there.
        if (out.size() + std::char_traits<char>::length(piece) > kExcerptBytes) return out + "...";
        out += piece;
    }
    return out;
}

}  // namespace engine
