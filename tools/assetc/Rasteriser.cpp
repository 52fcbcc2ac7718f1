#include "tools/assetc/Rasteriser.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cctype>
#include <cmath>
#include <regex>

#include "tools/assetc/AssetError.h"

namespace assetc {
namespace {

// Limit in pixels for either side of a picture.
constexpr double kMaxSide = 4096;

// librsvg's parse errors say "... line N ..."; map N back to the template.
AssetError svgError(const Expanded& svg, const std::string& frameName, const std::string& message) {
    static const std::regex lineRe("line ([0-9]+)");
    std::smatch m;
    // Used when the message names no line.
    int line = 1;
    if (std::regex_search(message, m, lineRe)) line = std::stoi(m[1].str());
    Origin o = svg.originOfLine(line);
    std::string text = message;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return AssetError(o.file, o.line, "SVG rejected for frame \"" + frameName + "\": " + text);
}

}  // namespace

Image rasterise(const Expanded& svg, const std::string& frameName) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.text.data()),
                                                   gsize(svg.text.size()), &error);
    if (!handle) {
        std::string msg = error ? error->message : "cannot parse";
        if (error) g_error_free(error);
        throw svgError(svg, frameName, msg);
    }
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        g_object_unref(handle);
        Origin o = svg.originOfLine(1);
        throw AssetError(o.file, o.line,
                         "frame \"" + frameName + "\": the root <svg> needs an absolute width and height");
    }
    // Part pixels round up, so 64.2 needs 65, but the small allowance keeps a rounding error such
    // as 64.0000001 at 64.
    int iw = int(std::ceil(w - 1e-6)), ih = int(std::ceil(h - 1e-6));
    if (iw <= 0 || ih <= 0 || w > kMaxSide || h > kMaxSide) {
        g_object_unref(handle);
        Origin o = svg.originOfLine(1);
        throw AssetError(o.file, o.line, "frame \"" + frameName + "\": size " + std::to_string(w) + " x " +
                                             std::to_string(h) + " is out of range");
    }

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
    cairo_t* cr = cairo_create(surface);
    // The viewport keeps the unrounded size, so the drawing is not stretched to fill the last part
    // pixel.
    RsvgRectangle viewport{0, 0, w, h};
    gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        std::string msg = error ? error->message : "cannot render";
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        throw svgError(svg, frameName, msg);
    }

    // cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);
    Image img(iw, ih);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < ih; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < iw; ++x) {
            uint32_t p = row[x];  // premultiplied 0xAARRGGBB in native order
            uint8_t a = uint8_t(p >> 24);
            uint8_t* out = img.at(x, y);
            out[3] = a;
            // Skipping here also keeps the division below from dividing by zero.
            if (a == 0) continue;  // fully transparent stays 0,0,0,0
            for (int c = 0; c < 3; ++c) {
                unsigned v = (p >> (16 - 8 * c)) & 0xff;
                // Undoes the premultiplication, rounding to nearest: v 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128.
                out[c] = uint8_t(std::min(255u, (v * 255 + a / 2) / a));
            }
        }
    }
    cairo_surface_destroy(surface);
    return img;
}

}  // namespace assetc
