/*
 * Measures where the visible text of an expanded SVG lands and pairs each extent with the slot it
 * should stay in. A first pass over the XML collects characters, slots and source lines, and gives
 * an id to elements that lack one. The modified document is then serialised for librsvg, which is
 * asked for each element's geometry by that id. Errors and results are traced to template lines
 * through the Expanded origins.
 */
#include "tools/assetc/TextFit.h"

#include <librsvg/rsvg.h>

#include <sstream>

#include <pugixml.hpp>

#include "tools/assetc/AssetError.h"

namespace assetc {
namespace {

struct Marked {
    std::string id, text;
    double slotLeft, slotRight;
    bool hasSlot;
    int line;
};

// Line of the element in the expanded text (pugixml gives byte offsets).
int lineAt(const std::string& text, ptrdiff_t offset) {
    int line = 1;
    for (ptrdiff_t k = 0; k < offset && k < ptrdiff_t(text.size()); ++k)
        if (text[size_t(k)] == '\n') ++line;
    return line;
}

}  // namespace

std::vector<TextExtent> measureTexts(const Expanded& svg, const std::string& frameName) {
    std::vector<TextExtent> out;
    // Pictures without text skip both parsers, so malformed XML in them is not reported here.
    if (svg.text.find("<text") == std::string::npos) return out;

    pugi::xml_document doc;
    if (!doc.load_buffer(svg.text.data(), svg.text.size(), pugi::parse_default, pugi::encoding_utf8)) {
        Origin o = svg.originOfLine(1);
        throw AssetError(o.file, o.line, "frame \"" + frameName + "\": SVG is not well-formed XML");
    }
    std::vector<Marked> marked;
    int counter = 0;
    for (pugi::xpath_node xn : doc.select_nodes("//text")) {
        pugi::xml_node t = xn.node();
        std::string chars;
        for (pugi::xpath_node c : t.select_nodes(".//text()")) chars += c.node().value();
        if (chars.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        // The line comes from the original buffer, because serialising below may change the layout
        // and the origins only match the original.
        Marked m{"", chars, 0, 0, false, lineAt(svg.text, t.offset_debug())};
        if (pugi::xml_attribute slot = t.attribute("data-slot")) {
            std::istringstream in(slot.value());
            // A slot of "10 50" passes, while "50 10" or a single number is rejected. Equal edges
            // are allowed.
            if (!(in >> m.slotLeft >> m.slotRight) || m.slotRight < m.slotLeft) {
                Origin o = svg.originOfLine(m.line);
                throw AssetError(o.file, o.line, "frame \"" + frameName + "\": data-slot needs \"left right\"");
            }
            m.hasSlot = true;
        }
        pugi::xml_attribute id = t.attribute("id");
        if (!id) id = t.append_attribute("id"), id.set_value(("skybolt-text-" + std::to_string(counter++)).c_str());
        m.id = id.value();
        marked.push_back(m);
    }
    if (marked.empty()) return out;

    std::ostringstream xml;
    // Raw format adds no indentation, which could otherwise become extra space inside the measured
    // text.
    doc.save(xml, "", pugi::format_raw);
    const std::string text = xml.str();
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), gsize(text.size()), &error);
    if (!handle) {
        std::string msg = error ? error->message : "cannot parse";
        if (error) g_error_free(error);
        Origin o = svg.originOfLine(1);
        throw AssetError(o.file, o.line, "SVG rejected for frame \"" + frameName + "\": " + msg);
    }
    gdouble w = 0, h = 0;
    rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h);
    RsvgRectangle viewport{0, 0, w, h};
    for (const Marked& m : marked) {
        RsvgRectangle ink{}, logical{};
        const std::string ref = "#" + m.id;
        if (!rsvg_handle_get_geometry_for_layer(handle, ref.c_str(), &viewport, &ink, &logical, &error)) {
            // GLib expects a cleared error pointer before the next call, so it is reset as well as
            // freed.
            if (error) g_error_free(error), error = nullptr;
            continue;  // not rendered (inside <defs> and never used)
        }
        if (ink.width <= 0) continue;
        TextExtent e;
        e.text = m.text;
        e.left = ink.x;
        e.right = ink.x + ink.width;
        e.slotLeft = m.hasSlot ? m.slotLeft : 0;
        // Without a slot the limits are 0 and the picture's width, matching the viewport used for
        // measuring.
        e.slotRight = m.hasSlot ? m.slotRight : w;
        e.where = svg.originOfLine(m.line);
        out.push_back(e);
    }
    g_object_unref(handle);
    return out;
}

}  // namespace assetc
