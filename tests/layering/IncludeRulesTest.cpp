// Every include of engine/, game/ and host/ follows the layers; and the check
// itself catches a wrong include in a small tree of its own.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/support/TempDir.h"
#include "tests/layering/IncludeRules.h"

namespace fs = std::filesystem;

// SKYBOLT_SOURCE_DIR is the root handed to the checker, so paths in the report start at engine/,
// game/ or host/. All offending includes are joined into one message, so a single failing run
// lists them together.
TEST(Layering, EveryIncludeOfTheProjectPointsDownwards) {
    const std::vector<std::string> found = layering::violations(SKYBOLT_SOURCE_DIR);
    std::string report;
    for (const std::string& v : found) report += v + "\n";
    EXPECT_TRUE(found.empty()) << report;
}

TEST(Layering, WrongIncludesAreCaught) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // An empty path would make the files below land relative to the working directory, hence the
    // assertion before this.
    const fs::path root = dir.path();
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    write("engine/core/A.cpp", "#include \"engine/core/Node.h\"\n#include \"game/state/CGlobalData.h\"\n");
    write("game/battle/B.cpp", "#include <SDL2/SDL.h>\n#include \"game/player/CPlayerSprite.h\"\n");
    // The spaces around # must not hide the include from the pattern. <vector> is neither a
    // project folder nor a wrapped library, so it is ignored.
    write("game/state/C.h", "  #  include \"game/battle/CGameLayer.h\"\n#include <vector>\n");
    write("game/player/D.cpp", "#include \"game/menus/CMainUILayer.h\"\n#include \"game/bosses/CBoss.h\"\n");
    // engine/ui/ has no rule of its own and falls back to "engine/", which permits no wrapped
    // library. engine/render/ matches a longer folder, so the same SDL.h passes there.
    write("engine/ui/E.cpp", "#include <SDL.h>\n#include <pugixml.hpp>\n");
    write("engine/render/F.cpp", "#include <SDL.h>\n#include \"host/desktop/DesktopHost.h\"\n");

    std::vector<std::string> found = layering::violations(root);
    // Directory iteration has no fixed order, so sort before comparing.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{
                         "engine/core/A.cpp:2: #include game/state/CGlobalData.h",
                         "engine/render/F.cpp:2: #include host/desktop/DesktopHost.h",
                         "engine/ui/E.cpp:1: #include SDL.h",
                         "engine/ui/E.cpp:2: #include pugixml.hpp",
                         "game/battle/B.cpp:1: #include SDL2/SDL.h",
                         "game/player/D.cpp:1: #include game/menus/CMainUILayer.h",
                         "game/state/C.h:1: #include game/battle/CGameLayer.h",
                     }));
}
