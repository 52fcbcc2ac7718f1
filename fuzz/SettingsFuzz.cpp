// The settings file reader: what it accepts is written back and reads back
// as the same values, and every conversion between types is defined for
// every value it can hold.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/services/Store.h"
#include "fuzz/FuzzCheck.h"

namespace {

// Equality for the round trip. Floats compare by their bits, so 0 and -0 differ, while any NaN
// matches any other NaN, which == would refuse. The index check comes first so that std::get finds
// the same type in b.
bool sameValue(const engine::StoreValue& a, const engine::StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (auto fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::isnan(*fa) ? std::isnan(fb) : std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::StoreValues values;
    std::string why;
    if (!engine::parseStoreText(text, values, why)) return 0;

    const std::string written = engine::formatStoreText(values);
    engine::StoreValues again;
    FUZZ_CHECK(engine::parseStoreText(written, again, why));
    // Equal sizes, together with every key being found below, mean that no entry was lost or
    // added.
    FUZZ_CHECK(again.size() == values.size());
    for (const auto& [key, value] : values) {
        auto it = again.find(key);
        FUZZ_CHECK(it != again.end());
        FUZZ_CHECK(sameValue(value, it->second));
    }
    // Writing a second time must give the same text, so repeated saves do not drift.
    FUZZ_CHECK(engine::formatStoreText(again) == written);

    engine::Store store;  // no folder: memory only
    for (const auto& [key, value] : values) {
        // The init-capture is there because a lambda could not capture a structured binding by
        // name before C++20. The decay strips const and the reference, so each value reaches the
        // setter of its exact type.
        std::visit([&, &key = key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) store.setInteger(key, v);
            if constexpr (std::is_same_v<T, bool>) store.setBool(key, v);
            if constexpr (std::is_same_v<T, float>) store.setFloat(key, v);
            if constexpr (std::is_same_v<T, std::string>) store.setString(key, v);
        }, value);
        (void)store.getInteger(key);
        (void)store.getBool(key);
        (void)store.getFloat(key);
        // Numbers and booleans must read as some text; only a stored string may be empty.
        FUZZ_CHECK(!store.getString(key).empty() || std::holds_alternative<std::string>(value));
    }
    return 0;
}
