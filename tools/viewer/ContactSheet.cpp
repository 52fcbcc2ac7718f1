/*
 * Lays out the frames of a sheet in rows, then draws each with its outline and name through cairo.
 * contactSheet first computes a cell per frame and refuses an oversized grid, and only then
 * allocates the target. For drawing, cropFrame cuts the frame out and toSurface converts it to
 * cairo's premultiplied pixels; fromSurface turns the finished target back into an Image.
 */
#include "tools/viewer/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace viewer {
namespace {

constexpr int kMargin = 8;
constexpr int kLabelHeight = 14;
constexpr int kMaxWidth = 1600;
constexpr int kChecker = 8;

// Straight RGBA -> a cairo ARGB32 (premultiplied) surface.
cairo_surface_t* toSurface(const assetc::Image& img) {
    // An empty picture still gets a 1x1 surface, which stays transparent because the loops below
    // do not run.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, img.width), std::max(1, img.height));
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y) {
        // Rows are found by the stride, since cairo may pad them beyond four bytes per pixel.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            uint32_t a = p[3];
            // Adding 127 rounds to the nearest value: an opaque pixel keeps its colours exactly,
            // and alpha 0 turns them all to 0.
            auto pm = [&](uint8_t c) { return (uint32_t(c) * a + 127) / 255; };
            row[x] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
        }
    }
    // Cairo must be told that the pixels were written behind its back, or it may draw from stale
    // content.
    cairo_surface_mark_dirty(s);
    return s;
}

assetc::Image fromSurface(cairo_surface_t* s) {
    // Flushing finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    assetc::Image img(w, h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint8_t* o = img.at(x, y);
            o[0] = uint8_t(p >> 16);  // the background is opaque, so no un-premultiplying
            o[1] = uint8_t(p >> 8);
            o[2] = uint8_t(p);
            o[3] = 255;
        }
    }
    return img;
}

}  // namespace

// A negative size gives an empty image. Pixels outside the sheet are not copied, so they keep
// whatever the Image constructor put there.
assetc::Image cropFrame(const assetc::Image& sheet, const FrameEntry& f) {
    assetc::Image out(std::max(0, f.w), std::max(0, f.h));
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            int sx = f.x + x, sy = f.y + y;
            if (sx >= 0 && sy >= 0 && sx < sheet.width && sy < sheet.height) std::memcpy(out.at(x, y), sheet.at(sx, sy), 4);
        }
    return out;
}

bool contactSheet(const assetc::Image& sheet, const std::vector<FrameEntry>& frames, assetc::Image& result,
                  std::string& error) {
    // Rows of frames, wrapping at kMaxWidth; each cell at least as wide as a short name.
    // The layout is computed in 64 bits and checked before any pixel is allocated.
    struct Cell { int64_t x, y, w, h; };
    std::vector<Cell> cells;
    int64_t x = kMargin, y = kMargin, rowHeight = 0, widest = 0;
    for (const FrameEntry& f : frames) {
        int64_t cw = std::max<int64_t>(f.w, 90), ch = int64_t(f.h) + kLabelHeight;
        // With cells 90 wide the step is 98, so a row holds 16. The first test keeps a frame wider
        // than the limit from wrapping forever onto new rows: it goes alone on its own row and
        // widens the sheet.
        if (x > kMargin && x + cw + kMargin > kMaxWidth) {
            x = kMargin;
            y += rowHeight + kMargin;
            rowHeight = 0;
        }
        cells.push_back({x, y, cw, ch});
        x += cw + kMargin;
        rowHeight = std::max(rowHeight, ch);
        widest = std::max(widest, x);
        // Stopping here leaves fewer cells than frames. That does no harm, because such a y also
        // fails the height check, so the drawing loop never indexes the missing cells.
        if (y > kMaxContactSide) break;  // already too tall; the check below says so
    }
    const int64_t fullHeight = y + rowHeight + kMargin;
    // The widest x already includes the right margin. With no frames both sides come to 16, so the
    // result is a small empty background.
    const int64_t fullWidth = std::max<int64_t>(widest, 2 * kMargin);
    if (fullWidth > kMaxContactSide || fullHeight > kMaxContactSide) {
        error = "the contact sheet of " + std::to_string(frames.size()) + " frames would be " +
                std::to_string(fullWidth) + "x" + std::to_string(fullHeight) + " pixels, more than " +
                std::to_string(kMaxContactSide) + " on a side";
        return false;
    }
    const int width = int(fullWidth), height = int(fullHeight);

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(target);
    for (int cy = 0; cy < height; cy += kChecker)
        for (int cx = 0; cx < width; cx += kChecker) {
            // Neighbouring squares differ in parity and so in shade. Together they cover the
            // target with opaque colour, which fromSurface relies on when it sets alpha to 255.
            bool light = ((cx / kChecker) + (cy / kChecker)) % 2;
            cairo_set_source_rgb(cr, light ? 0.22 : 0.16, light ? 0.22 : 0.16, light ? 0.24 : 0.18);
            cairo_rectangle(cr, cx, cy, kChecker, kChecker);
            cairo_fill(cr);
        }
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (size_t k = 0; k < frames.size(); ++k) {
        const FrameEntry& f = frames[k];
        const Cell& c = cells[k];
        assetc::Image pic = cropFrame(sheet, f);
        cairo_surface_t* s = toSurface(pic);
        cairo_set_source_surface(cr, s, c.x, c.y);
        cairo_paint(cr);
        // The context holds its own reference to the source surface, so ours can be dropped right
        // after painting.
        cairo_surface_destroy(s);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);  // outline of the frame's rectangle
        cairo_set_line_width(cr, 1);
        // The half-pixel shift centres the one-pixel line on whole pixels just outside the frame,
        // so it is sharp and hides none of the picture.
        cairo_rectangle(cr, double(c.x) - 0.5, double(c.y) - 0.5, double(f.w) + 1, double(f.h) + 1);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.8);
        // A clip can only shrink until it is restored; without this pair the first label's clip
        // would hide every later frame. The clip itself stops a long name from running into the
        // next cell.
        cairo_save(cr);
        cairo_rectangle(cr, c.x, c.y + f.h, c.w, kLabelHeight);
        cairo_clip(cr);
        cairo_move_to(cr, c.x, c.y + f.h + 11);
        cairo_show_text(cr, f.name.c_str());
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    result = fromSurface(target);
    cairo_surface_destroy(target);
    return true;
}

}  // namespace viewer
