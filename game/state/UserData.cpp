/*
 * Typed reads and writes all pass through the string pair, which encodes on the way into the
 * shared store and decodes on the way out. Integers and flags are therefore plain text underneath,
 * and each write flushes the store at once.
 */
#include "game/state/UserData.h"

#include <string>

#include "engine/services/Store.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Six-bit value of an alphabet character, or -1 for anything else.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string UserData::SaveData(const std::string& bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    const size_t n = bytes.size();
    // Positions past the end read as zero, so a short last group is computed like a full one. The
    // unsigned cast keeps bytes from 0x80 up from turning negative before the shifts.
    auto byteAt = [&](size_t k) { return k < n ? static_cast<unsigned char>(bytes[k]) : 0u; };
    for (; i < n; i += 3) {
        unsigned b0 = byteAt(i), b1 = byteAt(i + 1), b2 = byteAt(i + 2);
        unsigned char group[4] = {
            static_cast<unsigned char>(b0 >> 2),
            static_cast<unsigned char>(((b0 & 3) << 4) + (b1 >> 4)),
            static_cast<unsigned char>(((b1 & 15) << 2) + (b2 >> 6)),
            static_cast<unsigned char>(b2 & 63),
        };
        size_t remaining = n - i;
        // One leftover byte fills 2 characters and two fill 3, with "=" for the rest: "M" (77)
        // gives groups 19 and 16, written "TQ==".
        size_t emit = remaining >= 3 ? 4 : remaining + 1;
        for (size_t k = 0; k < 4; ++k) out += k < emit ? kAlphabet[group[k]] : '=';
    }
    return out;
}

std::string UserData::ParseData(const std::string& text) {
    std::string out;
    int group[4];
    int count = 0;
    for (char c : text) {
        int v = sextet(c);
        if (v < 0) break;  // "=" or any foreign character ends the data
        group[count++] = v;
        if (count == 4) {
            out += static_cast<char>((group[0] << 2) | (group[1] >> 4));
            out += static_cast<char>(((group[1] & 15) << 4) | (group[2] >> 2));
            out += static_cast<char>(((group[2] & 3) << 6) | group[3]);
            count = 0;
        }
    }
    // A lone leftover character holds only six bits, too few for a byte, and is dropped.
    if (count >= 2) out += static_cast<char>((group[0] << 2) | (group[1] >> 4));
    if (count == 3) out += static_cast<char>(((group[1] & 15) << 4) | (group[2] >> 2));
    return out;
}

void UserData::setIntegerForKey(const std::string& key, int value) {
    setStringForKey(key, std::to_string(value));
}

int UserData::getIntegerForKey(const std::string& key) {
    return engine::storeTextToInt(getStringForKey(key));  // as atoi, without its overflow
}

bool UserData::getBoolForKey(const std::string& key) {
    std::string text = getStringForKey(key);
    // The match is exact, so "00" and "False" count as true.
    return !(text.empty() || text == "0" || text == "false");
}

void UserData::setStringForKey(const std::string& key, const std::string& value) {
    engine::Store& store = engine::Store::shared();
    store.setString(key, SaveData(value));
    store.flush();
}

std::string UserData::getStringForKey(const std::string& key) {
    return ParseData(engine::Store::shared().getString(key));
}
