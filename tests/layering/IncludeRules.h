#pragma once
// The project's layers as data, and a reader that checks every #include of
// the sources against them. Dependencies point downwards only:
//   host -> game -> engine -> SDL2 and libraries;
//   inside the game: app -> menus -> battle -> battle objects -> rules -> state.
// Only the engine's drawing, picture, audio and data-file code may include the
// libraries it wraps; the game never does.

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace layering {

struct Rule {
    std::string folder;                // sources under this folder (longest match wins)
    std::vector<std::string> project;  // project folders it may include from
    std::vector<std::string> system;   // wrapped-library headers it may include
};

inline const std::vector<std::string>& wrappedLibraries() {
    static const std::vector<std::string> prefixes{"SDL", "SDL2/", "pugixml", "vorbis/", "ogg/",
                                                   "librsvg/", "GL/", "jni"};
    return prefixes;
}

inline const std::vector<Rule>& rules() {
    static const std::vector<std::string> objects{"game/player/", "game/projectiles/", "game/enemies/",
                                                  "game/bosses/"};
    auto with = [](std::vector<std::string> base, const std::vector<std::string>& more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    static const std::vector<std::string> state{"engine/", "game/state/"};
    static const std::vector<std::string> rulesUp = with(state, {"game/rules/"});
    static const std::vector<std::string> objectsUp = with(rulesUp, objects);
    static const std::vector<std::string> battleUp = with(objectsUp, {"game/battle/"});
    static const std::vector<Rule> table{
        {"engine/", {"engine/"}, {}},
        {"engine/render/", {"engine/"}, {"SDL"}},
        {"engine/assets/", {"engine/"}, {"SDL", "pugixml"}},
        {"engine/services/", {"engine/"}, {"SDL", "pugixml"}},
        {"game/state/", state, {}},
        {"game/rules/", rulesUp, {}},
        {"game/player/", objectsUp, {}},
        {"game/projectiles/", objectsUp, {}},
        {"game/enemies/", objectsUp, {}},
        {"game/bosses/", objectsUp, {}},
        {"game/battle/", battleUp, {}},
        {"game/autopilot/", with(battleUp, {"game/autopilot/"}), {}},
        {"game/menus/", with(battleUp, {"game/menus/"}), {}},
        {"game/app/", {"engine/", "game/"}, {}},
        {"host/", {"engine/", "game/", "host/"}, {"SDL", "jni"}},
    };
    return table;
}

inline const Rule* ruleFor(const std::string& path) {
    const Rule* best = nullptr;
    for (const Rule& r : rules())
        if (path.rfind(r.folder, 0) == 0 && (!best || r.folder.size() > best->folder.size())) best = &r;
    return best;
}

inline bool startsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
    for (const std::string& p : prefixes)
        if (s.rfind(p, 0) == 0) return true;
    return false;
}

// "file:line: #include X" for every include that breaks its folder's rule.
inline std::vector<std::string> violations(const std::filesystem::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    static const std::vector<std::string> projectFolders{"engine/", "game/", "host/", "tests/", "tools/", "bench/"};
    std::vector<std::string> found;
    for (const char* top : {"engine", "game", "host"}) {
        if (!std::filesystem::is_directory(root / top)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp")) continue;
            const std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
            const Rule* rule = ruleFor(rel);
            if (!rule) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string target = m[2];
                bool bad = false;
                if (startsWithAny(target, projectFolders)) bad = !startsWithAny(target, rule->project);
                else if (startsWithAny(target, wrappedLibraries())) bad = !startsWithAny(target, rule->system);
                if (bad) found.push_back(rel + ":" + std::to_string(n) + ": #include " + target);
            }
        }
    }
    return found;
}

}  // namespace layering
