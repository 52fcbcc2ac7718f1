#pragma once
// One run of the asset compiler: read the manifests, expand the templates, and
// rebuild each sheet and picture whose inputs changed since the last run.

#include <ostream>
#include <string>

namespace assetc {

// Bumped whenever the output for the same sources changes; part of every stamp.
constexpr const char* kToolVersion = "skybolt-assetc 1";

struct BuildOptions {
    std::string assetsDir;
    std::string outDir;
    int jobs = 0;                 // 0: one per hardware thread
    std::ostream* log = nullptr;  // progress lines; null for silence
};

struct BuildReport {
    int sheetsBuilt = 0, sheetsUpToDate = 0;
    int picturesBuilt = 0, picturesUpToDate = 0;
    int framesRasterised = 0;
};

// Throws AssetError on the first fault in the sources; outputs already written stay.
BuildReport buildAssets(const BuildOptions& options);

}  // namespace assetc
