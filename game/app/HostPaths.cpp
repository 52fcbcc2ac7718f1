/*
 * Picks the data and resource folders by taking the first candidate that qualifies, with an empty
 * string meaning none, and hands them to the engine's services. configureFromEnvironment fills in
 * only what is still unset, so a host's own choice wins when it is made first.
 */
#include "game/app/HostPaths.h"

#include <cstdlib>
#include <filesystem>

#include "engine/assets/TextureCache.h"
#include "engine/services/Audio.h"
#include "engine/services/Store.h"

namespace skybolt {
namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    // getenv gives null for an unset name; here it becomes an empty string, so unset and empty
    // variables are treated alike.
    return v ? v : "";
}

}  // namespace

std::string resolveDataDir(const std::string& explicitDir) {
    if (!explicitDir.empty()) return explicitDir;
    // Taken without checking that the folder exists, unlike the two bases below.
    if (std::string dir = env("SKYBOLT_DATA_DIR"); !dir.empty()) return dir;
    // The game makes its own folder under these, never the base itself: a
    // base that does not exist is a mistake in the environment.
    std::error_code ec;
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && std::filesystem::is_directory(xdg, ec))
        return xdg + "/skybolt";
    if (std::string home = env("HOME"); !home.empty() && std::filesystem::is_directory(home, ec))
        return home + "/.local/share/skybolt";
    return "";
}

std::string resolveResourcesDir(const std::string& explicitDir, const std::vector<std::string>& fallbacks) {
    if (!explicitDir.empty()) return explicitDir;
    if (std::string dir = env("SKYBOLT_RESOURCES"); !dir.empty()) return dir;
    // With an error_code, is_directory returns false on a failure instead of throwing, so an
    // unreadable candidate is skipped.
    std::error_code ec;
    for (const std::string& dir : fallbacks) {
        if (!dir.empty() && std::filesystem::is_directory(dir, ec)) return dir;
    }
    return "";
}

void useResources(const std::string& dir) {
    engine::TextureCache::shared().setResourceRoot(dir);
    engine::Audio::shared().setResourceRoot(dir);
}

void configureFromEnvironment() {
    if (engine::TextureCache::shared().resourceRoot().empty()) {
        if (std::string dir = resolveResourcesDir("", {}); !dir.empty()) useResources(dir);
    }
    if (engine::Store::shared().filePath().empty()) {
        if (std::string dir = resolveDataDir(""); !dir.empty()) engine::Store::shared().open(dir);
    }
}

}  // namespace skybolt
