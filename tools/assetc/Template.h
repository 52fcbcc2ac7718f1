#pragma once
// Expands an SVG template: "{{expr}}" becomes a parameter's text or a number,
// "{{> path.svg}}" inserts another template (path relative to the assets folder),
// "{{> $name}}" the template whose path is the text of the parameter `name`.
// Every line of the result remembers the file and line it came from, so errors
// found later (by the SVG parser) can point at the source.

#include <map>
#include <string>
#include <vector>

#include "tools/assetc/Params.h"

namespace assetc {

struct Origin {
    std::string file;  // as shown in messages: relative to the assets folder
    int line = 1;
};

struct Expanded {
    std::string text;
    std::vector<Origin> lines;  // lines[k] is where output line k + 1 came from
    Origin originOfLine(int line) const;
};

class TemplateEngine {
public:
    explicit TemplateEngine(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

    // Expands the file `relPath` (relative to the assets folder). Throws AssetError.
    Expanded expandFile(const std::string& relPath, const Params& params);
    // Expands `text` as if it were the file `name`; includes still come from disk.
    Expanded expandText(const std::string& text, const std::string& name, const Params& params);

    // True when the file exists (relative to the assets folder).
    bool exists(const std::string& relPath) const;

private:
    std::string assetsDir_;
    std::map<std::string, std::string> cache_;  // file contents by relative path

    const std::string* load(const std::string& relPath);
    void expandInto(const std::string& text, const std::string& name, const Params& params,
                    Expanded& out, std::vector<std::string>& stack);
};

std::string xmlEscape(const std::string& text);

}  // namespace assetc
