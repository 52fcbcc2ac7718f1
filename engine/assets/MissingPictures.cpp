/*
 * Gathers reports of missing pictures in one process-wide record, which takeMissingPictures
 * empties while the names already told stay.
 */
#include "engine/assets/MissingPictures.h"

#include <cstdio>
#include <set>

#include "engine/assets/TextureCache.h"

namespace engine {
namespace {

struct Reports {
    std::set<std::string> told;  // for the whole process, so each name is told once
    std::vector<MissingPicture> since;
};

Reports& reports() {
    static Reports r;
    return r;
}

}  // namespace

void reportMissingPicture(const std::string& name, bool told) {
    Reports& r = reports();
    // The insert runs first, so a report with told set also silences later messages for that name.
    if (r.told.insert(name).second && !told) std::fprintf(stderr, "skybolt: no picture named '%s'\n", name.c_str());
    r.since.push_back({name, TextureCache::shared().resourceRoot()});
}

std::vector<MissingPicture> takeMissingPictures() {
    std::vector<MissingPicture> out;
    out.swap(reports().since);
    return out;
}

}  // namespace engine
