/*
 * Draws a string as textured quads cut from a picture of equal cells. The content size is settled
 * as soon as the string is set, while the quads are rebuilt on each draw from the current text and
 * transform. Bytes that cellIndex maps to -1 are skipped by draw but still take up a cell of
 * width.
 */
#include "engine/ui/LabelAtlas.h"

#include <algorithm>

#include "engine/assets/TextureCache.h"

namespace engine {

LabelAtlas::LabelAtlas() = default;

LabelAtlasPtr LabelAtlas::create(const std::string& text, const std::string& charMapFile, int cellWidth,
                                 int cellHeight, int firstChar) {
    return createWithTexture(text, TextureCache::shared().addImage(charMapFile), cellWidth, cellHeight,
                             firstChar);
}

LabelAtlasPtr LabelAtlas::createWithTexture(const std::string& text, TexturePtr charMap, int cellWidth,
                                            int cellHeight, int firstChar) {
    auto label = std::make_shared<LabelAtlas>();
    label->texture_ = std::move(charMap);
    // A negative cell size becomes 0, which cellIndex and draw treat as a map without cells. Both
    // sizes must be stored before setString, which multiplies by them.
    label->cellW_ = std::max(cellWidth, 0);
    label->cellH_ = std::max(cellHeight, 0);
    label->first_ = firstChar;
    label->setString(text);
    return label;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    // Counts bytes, not characters: a UTF-8 letter of two bytes takes two cells of width.
    setContentSize({static_cast<float>(text_.size()) * static_cast<float>(cellW_), static_cast<float>(cellH_)});
}

int LabelAtlas::cellIndex(unsigned char c) const {
    if (!texture_ || cellW_ <= 0 || cellH_ <= 0) return -1;
    const int columns = texture_->width() / cellW_;
    const int rows = texture_->height() / cellH_;
    // With first_ at 48, '7' (55) gives cell 7, while a space (32) gives -16 and so returns -1.
    const int index = static_cast<int>(c) - first_;
    return (index >= 0 && index < columns * rows) ? index : -1;
}

void LabelAtlas::draw(Canvas& canvas, const Affine& world) {
    if (!texture_ || text_.empty()) return;
    const int columns = cellW_ > 0 ? texture_->width() / cellW_ : 0;
    if (columns <= 0) return;
    const float tw = static_cast<float>(texture_->width());
    const float th = static_cast<float>(texture_->height());
    const float cw = static_cast<float>(cellW_), ch = static_cast<float>(cellH_);

    vertices_.clear();
    for (std::size_t i = 0; i < text_.size(); ++i) {
        const int cell = cellIndex(static_cast<unsigned char>(text_[i]));
        if (cell < 0) continue;
        // With 16-pixel cells in a map 160 pixels wide there are 10 columns, so cell 13 is column
        // 3 of row 1 and u0 is 48 / 160 = 0.3.
        const float u0 = static_cast<float>((cell % columns) * cellW_) / tw;
        const float v0 = static_cast<float>((cell / columns) * cellH_) / th;
        const float u1 = u0 + cw / tw, v1 = v0 + ch / th;
        const float x0 = static_cast<float>(i) * cw, x1 = x0 + cw;
        const Vertex bl{world.apply({x0, 0.f}), u0, v1}, br{world.apply({x1, 0.f}), u1, v1};
        // Local y grows upward but v grows downward, so the top corners take v0.
        const Vertex tl{world.apply({x0, ch}), u0, v0}, tr{world.apply({x1, ch}), u1, v0};
        vertices_.insert(vertices_.end(), {bl, br, tl, tl, br, tr});
    }
    if (vertices_.empty()) return;
    const Color3B c = color();
    canvas.drawTriangles(texture_.get(), vertices_.data(), static_cast<int>(vertices_.size()),
                         Color4B{c.r, c.g, c.b, displayedOpacity()});
}

}  // namespace engine
