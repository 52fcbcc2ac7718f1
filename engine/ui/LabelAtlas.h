#pragma once
// A text label drawn from a character map: one picture cut into equal cells,
// row by row from the top left, the first cell holding `firstChar`. Every
// character takes one cell's width; a character the map lacks draws nothing
// but keeps its place. Content size = characters × cell width by cell height.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Node.h"
#include "engine/render/Canvas.h"

namespace engine {

class LabelAtlas;
using LabelAtlasPtr = std::shared_ptr<LabelAtlas>;

class LabelAtlas : public Node {
public:
    // The map picture is loaded by file name through the shared texture cache;
    // a missing picture gives a label that draws nothing but keeps its size.
    static LabelAtlasPtr create(const std::string& text, const std::string& charMapFile, int cellWidth,
                                int cellHeight, int firstChar);
    static LabelAtlasPtr createWithTexture(const std::string& text, TexturePtr charMap, int cellWidth,
                                           int cellHeight, int firstChar);

    LabelAtlas();

    const std::string& string() const { return text_; }
    void setString(const std::string& text);

    const TexturePtr& charMap() const { return texture_; }
    int cellWidth() const { return cellW_; }
    int cellHeight() const { return cellH_; }
    int firstChar() const { return first_; }
    // Cell number of a character in the map, or -1 when the map lacks it.
    int cellIndex(unsigned char c) const;

    void draw(Canvas& canvas, const Affine& world) override;

private:
    TexturePtr texture_;
    std::string text_;
    int cellW_ = 0, cellH_ = 0, first_ = 0;
    std::vector<Vertex> vertices_;  // reused between frames
};

}  // namespace engine
