// The window file: any text gives a size the window may have, and what is
// written reads back as the same settings.

#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "host/desktop/WindowSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const skybolt::WindowSettings s = skybolt::WindowSettings::parse(text);
    FUZZ_CHECK(skybolt::WindowSettings::validSize(s.width, s.height));
    FUZZ_CHECK(skybolt::WindowSettings::parse(s.text()) == s);
    skybolt::WindowSettings fitted = s;
    fitted.fitInto(int(size % 3000), int(size * 7 % 3000));
    FUZZ_CHECK(skybolt::WindowSettings::validSize(fitted.width, fitted.height));
    return 0;
}
