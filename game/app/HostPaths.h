#pragma once
// Where a host finds the built resources and keeps the saves, from its own
// options first and the environment next.

#include <string>
#include <vector>

namespace skybolt {

// `explicitDir` if given, else $SKYBOLT_DATA_DIR, else $XDG_DATA_HOME/skybolt,
// else ~/.local/share/skybolt, each of the last two only under an existing
// folder; empty when none of them can be formed.
std::string resolveDataDir(const std::string& explicitDir);

// The first existing folder of: `explicitDir`, $SKYBOLT_RESOURCES, then the
// `fallbacks` in order. An explicit folder is used even when missing (the
// game then runs without pictures and sounds); empty when nothing is found.
std::string resolveResourcesDir(const std::string& explicitDir, const std::vector<std::string>& fallbacks);

// Points the texture cache and the audio player at the resource folder.
void useResources(const std::string& dir);

// For hosts without options (the JNI host): resources from the environment
// and the store opened in the default data folder, unless already set up.
void configureFromEnvironment();

}  // namespace skybolt
