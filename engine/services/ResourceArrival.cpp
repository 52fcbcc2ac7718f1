/*
 * Keeps one process-wide flag and consults the file system only while it is set.
 */
#include "engine/services/ResourceArrival.h"

#include <sys/stat.h>

namespace engine {
namespace {
bool gArriving = false;
}

void ResourceArrival::setArriving(bool arriving) { gArriving = arriving; }

bool ResourceArrival::arriving() { return gArriving; }

bool ResourceArrival::awaited(const std::string& file) {
    if (!gArriving) return false;
    struct stat st;
    // Any stat failure counts as not there yet.
    return ::stat(file.c_str(), &st) != 0;
}

}  // namespace engine
