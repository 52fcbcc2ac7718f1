// Base64 and the stored-value wrapper: any bytes encode and decode back to
// themselves, decoding any text is defined and never grows, and values set
// through the wrapper read back the same.

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/services/Store.h"
#include "fuzz/FuzzCheck.h"
#include "game/state/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string encoded = UserData::SaveData(bytes);
    FUZZ_CHECK(encoded.size() == (size + 2) / 3 * 4);
    FUZZ_CHECK(UserData::ParseData(encoded) == bytes);

    // The same bytes read as text: decoding stops early but never fails.
    const std::string decoded = UserData::ParseData(bytes);
    FUZZ_CHECK(decoded.size() <= size * 3 / 4);
    FUZZ_CHECK(UserData::ParseData(UserData::SaveData(decoded)) == decoded);

    UserData::setStringForKey("fuzz", bytes);
    FUZZ_CHECK(UserData::getStringForKey("fuzz") == bytes);
    (void)UserData::getIntegerForKey("fuzz");  // any text, even past the int range
    (void)UserData::getBoolForKey("fuzz");
    engine::Store::shared().setString("raw", bytes);  // an unencoded value from another writer
    (void)UserData::getIntegerForKey("raw");
    (void)UserData::getStringForKey("raw");

    if (size >= 4) {
        int n = 0;
        for (int i = 0; i < 4; ++i) n = int(unsigned(n) << 8 | data[i]);
        UserData::setIntegerForKey("n", n);
        FUZZ_CHECK(UserData::getIntegerForKey("n") == n);
    }
    return 0;
}
