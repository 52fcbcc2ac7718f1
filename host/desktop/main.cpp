// skybolt: the desktop host of the game library.

#include <cstdio>
#include <string>

#include "host/desktop/CommandLine.h"
#include "host/desktop/DesktopHost.h"

// A bad command line exits with 2 and its message on stderr. Help, which wins over version, and
// version exit with 0 before a host is built; otherwise run() gives the status.
int main(int argc, char** argv) {
    skybolt::HostOptions options;
    std::string error;
    if (!skybolt::parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "skybolt: %s\n", error.c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(skybolt::commandLineHelp(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("%s\n", skybolt::commandLineVersion());
        return 0;
    }
    skybolt::DesktopHost host(options);
    return host.run();
}
