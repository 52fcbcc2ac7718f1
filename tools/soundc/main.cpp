// skybolt-soundc SOURCE_DIR OUTPUT_DIR [--force] [--wav DIR]
// Synthesises every score in SOURCE_DIR into an Ogg Vorbis file in OUTPUT_DIR.

#include <cstring>
#include <iostream>
#include <string>

#include "tools/soundc/SoundBuilder.h"

// Exits with 0 when the build reports no errors, 1 when it reports some and 2 for a bad command
// line. Errors go to stderr, apart from the log and the counts on stdout.
int main(int argc, char** argv) {
    std::string src, out, wav;
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        // An unknown option or a third path clears src and ends the loop, so the check below
        // prints the usage. A --wav with no folder after it ends up there too.
        if (std::strcmp(argv[i], "--force") == 0) force = true;
        else if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) wav = argv[++i];
        else if (argv[i][0] == '-') { src.clear(); break; }
        else if (src.empty()) src = argv[i];
        else if (out.empty()) out = argv[i];
        else { src.clear(); break; }
    }
    if (src.empty() || out.empty()) {
        std::cerr << "usage: skybolt-soundc SOURCE_DIR OUTPUT_DIR [--force] [--wav DIR]\n";
        return 2;
    }
    soundc::SoundBuilder builder(src, out);
    builder.setForce(force);
    builder.setWavDir(wav);
    soundc::BuildResult r = builder.buildAll(std::cout);
    for (const std::string& e : r.errors) std::cerr << e << "\n";
    std::cout << "sounds: " << r.built << " built, " << r.skipped << " up to date\n";
    return r.errors.empty() ? 0 : 1;
}
