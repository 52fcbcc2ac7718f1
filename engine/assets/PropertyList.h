#pragma once
// A sprite sheet's property list: which picture the sheet is, and the named
// pixel rectangles in it. Written by the asset compiler, read here.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PropertyList {
    struct Frame {
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;
    };

    std::string texture;  // picture file, relative to the property list's folder
    int width = 0;        // size of the picture the rectangles were cut from
    int height = 0;
    std::vector<Frame> frames;

    // Null when the file is missing or not a well-formed sheet.
    static std::optional<PropertyList> parseFile(const std::string& file);
    static std::optional<PropertyList> parseText(const std::string& text);
};

}  // namespace engine
