// Every frame name the game looks up must be in the built sheets. The lists in
// tests/tools/names/*.txt hold one name a line; "%s" stands for both "EN_" and
// "CN_"; "sheet dir/Name.plist" ties the names after it to one sheet, and
// "file dir/Name.ext" asks for a stand-alone file in the resources folder
// (with "%s", for both languages).
// The lists are checked in turn against the game's sources: every picture
// name written out whole in them (no number filled in) must be listed, bare
// or after "%s" (the code adds the language prefix to such names).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include <pugixml.hpp>

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::string replaceLanguage(std::string name, const std::string& prefix) {
    for (size_t at; (at = name.find("%s")) != std::string::npos;) name.replace(at, 2, prefix);
    return name;
}

TEST(NameCheck, EveryListedFrameIsBuilt) {
    const fs::path resources(SKYBOLT_BUILD_RESOURCES);
    std::map<std::string, std::set<std::string>> sheetsOf;  // frame name -> plists holding it
    if (fs::exists(resources)) {
        for (const auto& e : fs::recursive_directory_iterator(resources)) {
            if (e.path().extension() != ".plist") continue;
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_file(e.path().c_str())) << e.path();
            std::string rel = fs::relative(e.path(), resources).generic_string();
            for (pugi::xml_node f : doc.child("sheet").children("frame"))
                sheetsOf[f.attribute("name").value()].insert(rel);
        }
    }

    std::vector<fs::path> lists;
    for (const auto& e : fs::directory_iterator(SKYBOLT_NAME_LISTS))
        if (e.path().extension() == ".txt") lists.push_back(e.path());
    std::sort(lists.begin(), lists.end());
    if (lists.empty()) GTEST_SKIP() << "no name lists in " << SKYBOLT_NAME_LISTS;

    std::vector<std::string> missing;
    for (const fs::path& list : lists) {
        std::ifstream in(list);
        std::string line, sheet;
        for (int number = 1; std::getline(in, line); ++number) {
            line = trim(line.substr(0, line.find('#')));
            if (line.empty()) continue;
            const std::string where = list.filename().string() + ":" + std::to_string(number) + ": ";
            if (line.rfind("sheet ", 0) == 0) {
                sheet = trim(line.substr(6));
                continue;
            }
            if (line.rfind("file ", 0) == 0) {
                const std::string file = trim(line.substr(5));
                bool absent = false;
                for (const char* prefix : {"EN_", "CN_"}) absent |= !fs::exists(resources / replaceLanguage(file, prefix));
                if (absent) missing.push_back(where + line);
                continue;
            }
            std::vector<std::string> names;
            if (line.find("%s") != std::string::npos)
                names = {replaceLanguage(line, "EN_"), replaceLanguage(line, "CN_")};
            else
                names = {line};
            for (const std::string& name : names) {
                auto it = sheetsOf.find(name);
                if (it == sheetsOf.end())
                    missing.push_back(where + name);
                else if (!sheet.empty() && !it->second.count(sheet))
                    missing.push_back(where + name + " (not in " + sheet + ")");
            }
        }
    }
    std::string report;
    for (const std::string& m : missing) report += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " names missing from " << resources << ":" << report;
}

// Every name a list holds: frame names as written (with "%s") and "file" names.
std::set<std::string> listedNames() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(SKYBOLT_NAME_LISTS)) {
        if (e.path().extension() != ".txt") continue;
        std::ifstream in(e.path());
        for (std::string line; std::getline(in, line);) {
            line = trim(line.substr(0, line.find('#')));
            if (line.empty() || line.rfind("sheet ", 0) == 0) continue;
            if (line.rfind("file ", 0) != 0) {
                names.insert(line);
                continue;
            }
            // A file is named in the code by its path, or by its file name after a folder.
            const std::string file = trim(line.substr(5));
            names.insert(file);
            names.insert(fs::path(file).filename().string());
        }
    }
    return names;
}

TEST(NameCheck, EveryPictureNameInTheGameIsListed) {
    const std::set<std::string> listed = listedNames();
    // A quoted picture name; "%s" (the language prefix) is the only blank it may hold.
    const std::regex picture(R"re("((?:[A-Za-z0-9_/.]|%s)+\.(?:png|jpg))")re");
    std::set<std::string> unlisted;
    for (const auto& e : fs::recursive_directory_iterator(SKYBOLT_GAME_SOURCES)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(e.path());
        std::string source;
        for (std::string line; std::getline(in, line);) {
            // Comments name pictures as examples; a "//" after an odd number of quotes is in a string.
            const std::size_t slash = line.find("//");
            if (slash != std::string::npos && std::count(line.begin(), line.begin() + std::ptrdiff_t(slash), '"') % 2 == 0)
                line.resize(slash);
            source += line + "\n";
        }
        for (std::sregex_iterator it(source.begin(), source.end(), picture), end; it != end; ++it) {
            const std::string name = (*it)[1];
            // A name the code puts after the language prefix is listed with "%s".
            if (!listed.count(name) && !listed.count("%s" + name)) unlisted.insert(fs::relative(e.path(), SKYBOLT_GAME_SOURCES).string() + ": " + name);
        }
    }
    std::string report;
    for (const std::string& u : unlisted) report += "\n  " + u;
    EXPECT_TRUE(unlisted.empty()) << "picture names missing from " << SKYBOLT_NAME_LISTS << ":" << report;
}

}  // namespace
