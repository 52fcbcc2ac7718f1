/*
 * Expands template text into plain SVG while keeping an origin for each output line. Both public
 * entry points lead to expandInto, which copies literals, evaluates tags and calls itself for
 * includes, appending to one shared Expanded. The same parameters reach every nested include. The
 * stack of open paths stops cycles, and file contents stay in cache_ for the engine's lifetime, so
 * a later change on disk is not seen.
 */
#include "tools/assetc/Template.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/assetc/AssetError.h"
#include "tools/assetc/Expr.h"

namespace assetc {
namespace {

// The stack counts the starting template too, so 16 allows at most 15 includes nested below it.
constexpr size_t kMaxIncludeDepth = 16;

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool isIdentifier(const std::string& s) {
    // The casts matter because the ctype functions are undefined for negative char values, which
    // bytes of UTF-8 text can be.
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Appends literal text, recording where each new line starts.
void appendLiteral(Expanded& out, std::string_view chunk, const std::string& file, int& line) {
    for (char c : chunk) {
        out.text.push_back(c);
        // The entry describes the line after the break. The caller's counter advances with it, so
        // later literals and tags continue from the right line.
        if (c == '\n') out.lines.push_back({file, ++line});
    }
}

}  // namespace

Origin Expanded::originOfLine(int line) const {
    if (lines.empty()) return {};
    size_t k = std::clamp<size_t>(line < 1 ? 0 : size_t(line - 1), 0, lines.size() - 1);
    return lines[k];
}

// Works in one pass over the input, so the ampersands it adds are not escaped again. Quotes are
// covered too, so the result fits inside an attribute value.
std::string xmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

bool TemplateEngine::exists(const std::string& relPath) const {
    std::error_code ec;
    // The error_code overload makes a failed lookup count as false instead of throwing.
    return std::filesystem::is_regular_file(std::filesystem::path(assetsDir_) / relPath, ec);
}

const std::string* TemplateEngine::load(const std::string& relPath) {
    auto it = cache_.find(relPath);
    if (it != cache_.end()) return &it->second;
    std::ifstream in(std::filesystem::path(assetsDir_) / relPath, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream ss;
    ss << in.rdbuf();
    // The returned pointer stays valid while nested includes add entries, because map insertion
    // does not move existing elements. expandInto relies on this for the text it is still reading.
    // Failed reads are not cached.
    return &cache_.emplace(relPath, ss.str()).first->second;
}

Expanded TemplateEngine::expandFile(const std::string& relPath, const Params& params) {
    const std::string* text = load(relPath);
    if (!text) throw AssetError(relPath, 1, "cannot read template");
    return expandText(*text, relPath, params);
}

Expanded TemplateEngine::expandText(const std::string& text, const std::string& name,
                                    const Params& params) {
    Expanded out;
    // No line break announces the first line, so its origin is entered here. This also keeps lines
    // non-empty for the back() call after an include.
    out.lines.push_back({name, 1});
    std::vector<std::string> stack{name};
    expandInto(text, name, params, out, stack);
    return out;
}

void TemplateEngine::expandInto(const std::string& text, const std::string& name,
                                const Params& params, Expanded& out,
                                std::vector<std::string>& stack) {
    int line = 1;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find("{{", pos);
        if (open == std::string::npos) {
            appendLiteral(out, std::string_view(text).substr(pos), name, line);
            break;
        }
        appendLiteral(out, std::string_view(text).substr(pos, open - pos), name, line);
        // Saved before breaks inside the tag are counted, so errors name the line where the tag
        // opens.
        const int tagLine = line;
        size_t close = text.find("}}", open + 2);
        if (close == std::string::npos) throw AssetError(name, tagLine, "'{{' without '}}'");
        std::string inner = text.substr(open + 2, close - open - 2);
        // A tag spanning lines still counts its line breaks.
        line += int(std::count(inner.begin(), inner.end(), '\n'));
        pos = close + 2;

        std::string body = trim(inner);
        if (!body.empty() && body[0] == '>') {
            std::string path = trim(body.substr(1));
            if (path.empty()) throw AssetError(name, tagLine, "include without a file name");
            // Only one level is resolved: a parameter text that itself starts with '$' is taken as
            // a literal path.
            if (path[0] == '$') {  // the file named by a parameter's text
                auto named = params.find(path.substr(1));
                if (named == params.end())
                    throw AssetError(name, tagLine, "unknown parameter '" + path.substr(1) + "'");
                path = trim(named->second);
            }
            // Paths are compared as written, so a cycle that spells a file differently each time
            // is ended by the depth limit instead.
            if (std::find(stack.begin(), stack.end(), path) != stack.end())
                throw AssetError(name, tagLine, "include cycle through \"" + path + "\"");
            if (stack.size() >= kMaxIncludeDepth)
                throw AssetError(name, tagLine, "includes nested too deeply");
            const std::string* part = load(path);
            if (!part) throw AssetError(name, tagLine, "missing include \"" + path + "\"");
            stack.push_back(path);
            // The part's lines point at the part; its first line continues the
            // includer's current line, and the rest of the tag's line is the includer's.
            expandInto(*part, path, params, out, stack);
            stack.pop_back();
            out.lines.back() = {name, line};
            continue;
        }
        if (body.empty()) throw AssetError(name, tagLine, "empty '{{}}'");
        try {
            // Only a bare name with non-numeric text is inserted as text. Numeric parameters,
            // expressions and unknown names all go to evaluate, whose errors gain a file and line
            // below.
            auto it = isIdentifier(body) ? params.find(body) : params.end();
            if (it != params.end() && !isNumeric(it->second, params)) {
                out.text += xmlEscape(it->second);
            } else {
                out.text += formatNumber(evaluate(body, params));
            }
        } catch (const ExprError& e) {
            throw AssetError(name, tagLine, e.what());
        }
    }
}

}  // namespace assetc
