/*
 * Guesses from device nodes and environment variables whether OpenGL would run on a card, without
 * opening a device or loading a driver.
 */
#include "engine/render/GraphicsDevices.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Both read and write permission are needed; a missing node fails as well.
bool openable(const std::string& path) { return access(path.c_str(), R_OK | W_OK) == 0; }

bool startsWith(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

}  // namespace

bool graphicsCardReachable(const std::string& devRoot) {
    if (openable(devRoot + "/nvidiactl")) return true;
    const std::string dri = devRoot + "/dri";
    DIR* dir = opendir(dri.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        // Names such as "renderD128" or "card0" match. One that this process may not use is passed
        // over and the search goes on.
        if ((startsWith(entry->d_name, "renderD") || startsWith(entry->d_name, "card")) &&
            openable(dri + "/" + entry->d_name)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool softwareOpenGlRequested() {
    // The comparison is exact: "1" asks for software, "0" leaves the decision to GALLIUM_DRIVER,
    // and "False" counts as a request.
    if (const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        always && *always && std::strcmp(always, "0") != 0 && std::strcmp(always, "false") != 0)
        return true;
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    return gallium && (std::strcmp(gallium, "llvmpipe") == 0 || std::strcmp(gallium, "softpipe") == 0 ||
                       std::strcmp(gallium, "swrast") == 0);
}

}  // namespace engine
