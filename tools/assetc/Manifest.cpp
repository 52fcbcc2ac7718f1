/*
 * Turns manifest XML into sorted lists of sheets and pictures whose frames are fully expanded.
 * addFolder feeds its files to addText, which parses one document and uses a Reader to check
 * attributes and expand elements into FrameSpecs. Entries gather in sheets_ and pictures_ over
 * successive calls, so finish belongs after the last of them: it moves the lists out, sorts them
 * and rejects duplicates. Mistakes in the manifest surface as AssetError with a file and line;
 * Reader catches the ExprError of number and name handling and rethrows it in that form.
 */
#include "tools/assetc/Manifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "tools/assetc/AssetError.h"
#include "tools/assetc/Expr.h"

namespace assetc {
namespace {

// expand compares the last two characters of an attribute name with code, so a code must be two
// letters long, and a further language also needs its suffix added to the tests there.
struct Language {
    const char* code;    // value of the "lang" parameter and attribute suffix
    const char* prefix;  // frame-name prefix for "%s"
    const char* font;
};
constexpr Language kEnglish{"EN", "EN_", "DejaVu Sans"};
constexpr Language kChinese{"CN", "CN_", "WenQuanYi Micro Hei"};

// The size test comes first because the subtraction would wrap round for a suffix longer than s.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Keeps references to the text and name, so both must outlive it; addText creates one per document
// and drops it on return.
class Reader {
public:
    Reader(const std::string& text, const std::string& name) : text_(text), name_(name) {}

    int lineOf(const pugi::xml_node& node) const {
        ptrdiff_t off = node.offset_debug();
        if (off < 0) return 1;
        return 1 + int(std::count(text_.begin(), text_.begin() + std::min<ptrdiff_t>(off, text_.size()), '\n'));
    }
    Origin at(const pugi::xml_node& node) const { return {name_, lineOf(node)}; }
    // Being noreturn lets integer end in a call to this without returning a value.
    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& msg) const {
        throw AssetError(name_, lineOf(node), msg);
    }

    // An empty value is refused just like a missing attribute.
    std::string required(const pugi::xml_node& node, const char* attr) const {
        pugi::xml_attribute a = node.attribute(attr);
        if (!a || !*a.value())
            fail(node, std::string("<") + node.name() + "> needs a " + attr + " attribute");
        return a.value();
    }

    long integer(const pugi::xml_node& node, const char* attr) const {
        std::string v = required(node, attr);
        try {
            // No parameters are passed, so the value cannot refer to other attributes of the
            // element.
            double d = evaluate(v, {});
            // Thrown inside the try so that it gets the same attribute name and line as other bad
            // values: 2.5 becomes 2 as a long, differs, and is refused.
            if (d != double(long(d))) throw ExprError("not a whole number");
            return long(d);
        } catch (const ExprError& e) {
            fail(node, std::string(attr) + "=\"" + v + "\": " + e.what());
        }
    }

    // The frames one <frame>, <series> or <picture> element stands for.
    std::vector<FrameSpec> expand(const pugi::xml_node& node, const std::string& pattern,
                                  bool series) const {
        const std::string src = required(node, "src");
        bool hasLang = pattern.find("%s") != std::string::npos;
        // Anything but a series keeps 0 for both ends, so the index loop below runs exactly once.
        long first = 0, last = 0;
        if (series) {
            first = integer(node, "first");
            last = integer(node, "last");
            if (last < first) fail(node, "series last (" + std::to_string(last) + ") is before first (" +
                                             std::to_string(first) + ")");
        }
        std::vector<FrameSpec> out;
        // A "%s" pattern yields the whole English run and then the Chinese one: first 1 and last 3
        // give six frames. Without "%s" there is one run with the English code and font, and ".CN"
        // attributes have no effect.
        std::vector<Language> langs = hasLang ? std::vector<Language>{kEnglish, kChinese}
                                              : std::vector<Language>{kEnglish};
        for (const Language& lang : langs) {
            for (long i = first; i <= last; ++i) {
                FrameSpec f;
                f.src = src;
                f.where = at(node);
                // ExprError carries no manifest position, so it is turned into an AssetError at
                // this element.
                try {
                    f.name = formatFrameName(pattern, lang.prefix, series, i);
                } catch (const ExprError& e) {
                    fail(node, e.what());
                }
                // Built-ins go in before the attributes, so an element can replace lang or font
                // with its own value.
                Params& p = f.params;
                p["i"] = std::to_string(i);
                p["first"] = std::to_string(first);
                p["last"] = std::to_string(last);
                p["n"] = std::to_string(last - first + 1);
                // Runs from 0 to 1 over the series: first 1, last 5 and i 2 give 1 / 4 = 0.25. A
                // single frame gets 0, which avoids dividing by zero.
                p["t"] = last > first ? formatNumber(double(i - first) / double(last - first)) : "0";
                p["lang"] = lang.code;
                p["font"] = lang.font;
                // Plain attributes first, then this language's ".EN"/".CN" values over them.
                for (int pass = 0; pass < 2; ++pass) {
                    for (pugi::xml_attribute a : node.attributes()) {
                        std::string key = a.name();
                        // These describe the element itself and are not passed on as parameters.
                        if (key == "name" || key == "src" || key == "file") continue;
                        bool isEn = endsWith(key, ".EN"), isCn = endsWith(key, ".CN");
                        if (pass == 0 && !isEn && !isCn) {
                            // first and last are not refused, since a series must carry them;
                            // their attribute text then replaces the numbers stored above.
                            if (series && (key == "i" || key == "n" || key == "t"))
                                fail(node, "\"" + key + "\" is set by the series");
                            p[key] = a.value();
                        } else if (pass == 1 && (isEn || isCn)) {
                            // For "text.CN" the last two characters are matched with the code and
                            // the value is stored under "text".
                            if (key.compare(key.size() - 2, 2, lang.code) == 0)
                                p[key.substr(0, key.size() - 3)] = a.value();
                        }
                    }
                }
                out.push_back(std::move(f));
            }
        }
        return out;
    }

private:
    const std::string& text_;
    const std::string& name_;
};

}  // namespace

// Copies the pattern and replaces each field as it is met. With prefix "EN_" and index 7,
// "%srun_%02d" becomes "EN_run_07".
std::string formatFrameName(const std::string& pattern, const std::string& prefix, bool hasIndex,
                            long index) {
    std::string out;
    int fields = 0;
    for (size_t k = 0; k < pattern.size(); ++k) {
        char c = pattern[k];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (++k >= pattern.size()) throw ExprError("name \"" + pattern + "\" ends with '%'");
        if (pattern[k] == '%') { out.push_back('%'); continue; }
        if (pattern[k] == 's') { out += prefix; continue; }
        bool zero = pattern[k] == '0';
        if (zero) ++k;
        int width = 0;
        // Stops with k on the letter after the width; the outer loop's ++k then steps past it.
        while (k < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[k])))
            width = width * 10 + (pattern[k++] - '0');
        if (k >= pattern.size() || pattern[k] != 'd' || width > 16)
            throw ExprError("name \"" + pattern + "\" has an unsupported '%' field");
        if (!hasIndex) throw ExprError("name \"" + pattern + "\" has a number field; use <series>");
        if (++fields > 1) throw ExprError("name \"" + pattern + "\" has more than one number field");
        // The sign is kept apart so that zeros go between it and the digits: -3 with "%04d" has
        // pad 4 - 2 = 2 and becomes "-003", while "%4d" gives two spaces and "-3".
        std::string digits = std::to_string(index < 0 ? -index : index);
        std::string sign = index < 0 ? "-" : "";
        int pad = width - int(digits.size() + sign.size());
        if (pad > 0) digits = zero ? std::string(size_t(pad), '0') + digits : digits;
        std::string field = sign + digits;
        if (!zero && pad > 0) field = std::string(size_t(pad), ' ') + field;
        out += field;
    }
    // Without a number field, every frame of the series would get the same name.
    if (hasIndex && fields == 0) throw ExprError("series name \"" + pattern + "\" has no number field");
    return out;
}

// Only the last extension is replaced, and generic_string keeps forward slashes on every platform.
std::string plistPathFor(const std::string& sheetFile) {
    std::filesystem::path p(sheetFile);
    p.replace_extension(".plist");
    return p.generic_string();
}

void ManifestReader::addText(const std::string& text, const std::string& name) {
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
    if (!res) {
        int line = 1 + int(std::count(text.begin(), text.begin() + std::min<ptrdiff_t>(res.offset, text.size()), '\n'));
        throw AssetError(name, line, std::string("bad XML: ") + res.description());
    }
    Reader r(text, name);
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "manifest") r.fail(root, "the root element must be <manifest>");

    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        std::string kind = node.name();
        if (kind == "sheet") {
            std::string file = r.required(node, "file");
            if (!endsWith(lower(file), ".png")) r.fail(node, "a sheet file must end in .png");
            // Sheets are matched by their exact file text, so names differing only in case are
            // separate sheets although the extension test ignores case.
            auto it = std::find_if(sheets_.begin(), sheets_.end(),
                                   [&](const SheetSpec& s) { return s.file == file; });
            if (it == sheets_.end()) {
                sheets_.push_back({file, {}, r.at(node)});
                // push_back may reallocate the list, so the iterator is taken afresh.
                it = sheets_.end() - 1;
            }
            // An element without this attribute leaves an earlier value alone; when several set
            // it, the last one read wins.
            if (node.attribute("faintest")) {
                it->faintest = int(r.integer(node, "faintest"));
                if (it->faintest < 0 || it->faintest > 255) r.fail(node, "faintest must be 0 to 255");
            }
            for (pugi::xml_node child : node.children()) {
                if (child.type() != pugi::node_element) continue;
                std::string ck = child.name();
                if (ck != "frame" && ck != "series")
                    r.fail(child, "unknown element <" + ck + "> in <sheet>");
                for (FrameSpec& f : r.expand(child, r.required(child, "name"), ck == "series"))
                    it->frames.push_back(std::move(f));
            }
        } else if (kind == "picture") {
            // The file value doubles as the name pattern, so "%s" in it gives one picture per
            // language, and a number field is refused because no index is passed.
            std::string file = r.required(node, "file");
            std::string ext = lower(std::filesystem::path(file).extension().string());
            if (ext != ".png" && ext != ".jpg" && ext != ".jpeg" && ext != ".svg")
                r.fail(node, "a picture file must end in .png, .jpg, .jpeg or .svg");
            int quality = 90;
            if (node.attribute("quality")) {
                quality = int(r.integer(node, "quality"));
                if (quality < 1 || quality > 100) r.fail(node, "quality must be 1 to 100");
            }
            for (FrameSpec& f : r.expand(node, file, false)) {
                PictureSpec pic;
                // The name has to be copied out before f is moved into the picture below.
                pic.file = f.name;
                pic.quality = quality;
                pic.frame = std::move(f);
                pictures_.push_back(std::move(pic));
            }
        } else {
            r.fail(node, "unknown element <" + kind + "> in <manifest>");
        }
    }
}

void ManifestReader::addFolder(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(assetsDir) / "manifest";
    std::vector<fs::path> files;
    std::error_code ec;
    // If the folder cannot be opened, ec is set and the loop has nothing to visit, so the error is
    // raised after it.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".xml") files.push_back(e.path());
    if (ec) throw AssetError(dir.string(), 1, "cannot read the manifest folder: " + ec.message());
    // Directory order is unspecified; sorting fixes which entry counts as first in messages and
    // which faintest value wins.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        // The name is relative to the assets folder, so messages do not depend on where that
        // folder lies.
        addText(ss.str(), (fs::path("manifest") / f.filename()).generic_string());
    }
}

Manifest ManifestReader::finish() {
    Manifest m;
    m.sheets = std::move(sheets_);
    m.pictures = std::move(pictures_);
    std::map<std::string, const FrameSpec*> seen;  // the sprite-frame cache is one namespace
    for (SheetSpec& s : m.sheets) {
        // Sorting must precede the check, because seen holds pointers into this vector. Being
        // stable, it keeps equal names in reading order, so the message names the earlier one as
        // first.
        std::stable_sort(s.frames.begin(), s.frames.end(),
                         [](const FrameSpec& a, const FrameSpec& b) { return a.name < b.name; });
        for (const FrameSpec& f : s.frames) {
            auto [it, fresh] = seen.emplace(f.name, &f);
            if (!fresh)
                throw AssetError(f.where.file, f.where.line,
                                 "duplicate frame name \"" + f.name + "\" (first at " +
                                     it->second->where.file + ":" + std::to_string(it->second->where.line) + ")");
        }
    }
    std::stable_sort(m.sheets.begin(), m.sheets.end(),
                     [](const SheetSpec& a, const SheetSpec& b) { return a.file < b.file; });
    std::map<std::string, const PictureSpec*> pics;
    for (const PictureSpec& p : m.pictures) {
        auto [it, fresh] = pics.emplace(p.file, &p);
        if (!fresh)
            throw AssetError(p.frame.where.file, p.frame.where.line, "duplicate picture \"" + p.file + "\"");
    }
    std::stable_sort(m.pictures.begin(), m.pictures.end(),
                     [](const PictureSpec& a, const PictureSpec& b) { return a.file < b.file; });
    // A moved-from vector has unspecified contents; clearing leaves the reader empty for further
    // use.
    sheets_.clear();
    pictures_.clear();
    return m;
}

}  // namespace assetc
