#include "engine/assets/PropertyList.h"

#include <cerrno>
#include <cstdlib>

#include <pugixml.hpp>

#include "engine/services/RegularFile.h"

namespace engine {

// The format, exactly as the asset compiler writes it:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <sheet texture="MyPlayer.png" width="1024" height="512">
//     <frame name="PC_Plane01_0001.png" x="0" y="0" w="64" h="80"/>
//     ...
//   </sheet>
//
// `texture` is relative to the property list's own folder. Rectangles are in
// pixels with the origin at the picture's top-left corner; one pixel is one
// point. `width`/`height` are optional. Every frame needs a non-empty name and
// all four integers; a frame that lacks them makes the whole file invalid, so
// a damaged sheet adds nothing rather than half of its frames.

namespace {

bool readInt(const pugi::xml_node& n, const char* name, int& out) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return false;
    const char* s = a.value();
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || errno == ERANGE || v < -1000000000L || v > 1000000000L) return false;
    out = int(v);
    return true;
}

std::optional<PropertyList> fromDocument(const pugi::xml_document& doc) {
    pugi::xml_node sheet = doc.child("sheet");
    if (!sheet) return std::nullopt;
    PropertyList list;
    list.texture = sheet.attribute("texture").value();
    if (sheet.attribute("width") && !readInt(sheet, "width", list.width)) return std::nullopt;
    if (sheet.attribute("height") && !readInt(sheet, "height", list.height)) return std::nullopt;
    for (pugi::xml_node n : sheet.children("frame")) {
        PropertyList::Frame f;
        f.name = n.attribute("name").value();
        if (f.name.empty() || !readInt(n, "x", f.x) || !readInt(n, "y", f.y) || !readInt(n, "w", f.width) ||
            !readInt(n, "h", f.height))
            return std::nullopt;
        list.frames.push_back(std::move(f));
    }
    return list;
}

}  // namespace

std::optional<PropertyList> PropertyList::parseFile(const std::string& file) {
    constexpr size_t kMaxListBytes = size_t(4) << 20;  // no sheet list of ours comes near this
    std::string text;
    int err = 0;
    if (readRegularFile(file, kMaxListBytes, text, err) != FileRead::Read) return std::nullopt;
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) return std::nullopt;
    return fromDocument(doc);
}

std::optional<PropertyList> PropertyList::parseText(const std::string& text) {
    pugi::xml_document doc;
    if (!doc.load_string(text.c_str())) return std::nullopt;
    return fromDocument(doc);
}

}  // namespace engine
