#pragma once
// Resources that are still on their way (a browser downloading the game's
// data after its first frame). While the host says so, a resource file that
// is not there yet is awaited, not missing: picture loads wait for it and no
// warning is given for it. Once everything has arrived, or where the host
// never said anything, a missing file is missing.

#include <string>

namespace engine {

class ResourceArrival {
public:
    static void setArriving(bool arriving);
    static bool arriving();
    // Whether `file` is not there yet but may still come.
    static bool awaited(const std::string& file);
};

}  // namespace engine
