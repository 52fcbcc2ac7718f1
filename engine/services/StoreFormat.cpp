#include "engine/services/StoreFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include <pugixml.hpp>

namespace engine {

// File format of "settings.xml" (one element per key, typed by its name):
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <settings>
//     <int key="Score" value="1200"/>
//     <bool key="Music" value="true"/>
//     <float key="Volume" value="0.5"/>
//     <string key="ismusicon">MA==</string>
//   </settings>
//
// Keys are attribute values and strings are element text, both escaped by the
// XML writer, so any UTF-8 text (including < & " and line breaks) survives.
// Floats are written with 9 significant digits, enough to read back the exact
// value. Unknown elements and elements without a key are ignored.

namespace {

// Keep text exactly as written: no end-of-line folding, no attribute
// whitespace folding, and keep strings made only of blanks.
constexpr unsigned kParseFlags =
    (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol & ~pugi::parse_wconv_attribute;

}  // namespace

int storeTextToInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    constexpr long long kLimit = 1LL << 32;  // beyond either int limit; stops growing here
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (v < kLimit) v = v * 10 + (text[i] - '0');
    }
    if (negative) v = -v;
    return int(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int storeFloatToInt(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is exact in float; every float below it converts without overflow.
    if (value >= 2147483648.f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.f) return std::numeric_limits<int>::min();
    return int(value);
}

std::string storeFloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

bool parseStoreText(const std::string& text, StoreValues& values, std::string& why) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), kParseFlags);
    pugi::xml_node root = doc.child("settings");
    if (!result || !root) {
        why = result ? "no <settings> element" : result.description();
        return false;
    }
    StoreValues read;
    for (pugi::xml_node n : root.children()) {
        pugi::xml_attribute key = n.attribute("key");
        if (!key) continue;
        const std::string type = n.name();
        if (type == "int")
            read[key.value()] = n.attribute("value").as_int();  // pugixml clamps to the int range
        else if (type == "bool")
            read[key.value()] = n.attribute("value").as_bool();
        else if (type == "float")
            read[key.value()] = n.attribute("value").as_float();
        else if (type == "string")
            read[key.value()] = std::string(n.text().get());
    }
    values = std::move(read);
    return true;
}

std::string formatStoreText(const StoreValues& values) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("settings");
    for (const auto& [key, value] : values) {
        pugi::xml_node n;
        if (auto p = std::get_if<int>(&value)) {
            n = root.append_child("int");
            n.append_attribute("key") = key.c_str();
            n.append_attribute("value") = *p;
        } else if (auto p = std::get_if<bool>(&value)) {
            n = root.append_child("bool");
            n.append_attribute("key") = key.c_str();
            n.append_attribute("value") = *p ? "true" : "false";
        } else if (auto p = std::get_if<float>(&value)) {
            n = root.append_child("float");
            n.append_attribute("key") = key.c_str();
            n.append_attribute("value") = storeFloatText(*p).c_str();
        } else {
            n = root.append_child("string");
            n.append_attribute("key") = key.c_str();
            n.text() = std::get<std::string>(value).c_str();
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace engine
