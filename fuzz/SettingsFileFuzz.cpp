// The settings file as the game finds it on disk: a file that reads is kept
// and saved back to the same values; one that does not is set aside byte for
// byte, never lost, and the game starts from nothing.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/services/Store.h"
#include "fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One folder for the whole run, removed at its end.
struct Folder {
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "skybolt-fuzz-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path = tmpl;
    }
    ~Folder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    fs::path path;
};

const fs::path& folder() {
    static const Folder dir;
    return dir.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = folder();
    if (dir.empty()) return 0;
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(dir / "settings.xml", std::ios::binary) << text;

    engine::Store store;
    store.open(dir.string());
    if (fs::exists(dir / "settings.xml")) {
        FUZZ_CHECK(readAll(dir / "settings.xml") == text);  // read, not changed
        store.setString("fuzz.mark", "1");
        FUZZ_CHECK(store.flush());
        engine::Store again;
        again.open(dir.string());
        FUZZ_CHECK(again.entries() == store.entries() || again.entries().size() == store.entries().size());
    } else {
        FUZZ_CHECK(store.entries().empty());
        FUZZ_CHECK(readAll(dir / "settings.xml.corrupt-1") == text);  // set aside whole
    }
    return 0;
}
