#pragma once
// A small streaming JSON writer for the automation dump: objects, arrays,
// numbers, booleans and escaped strings, written straight into a string.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skybolt {

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The next value inside an object is named `name`.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view s);
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& value(bool b);
    JsonWriter& value(int v) { return value(int64_t(v)); }
    JsonWriter& value(int64_t v);
    JsonWriter& value(double v);
    JsonWriter& value(float v) { return value(double(v)); }
    JsonWriter& null();
    // An already formatted JSON value (e.g. another writer's object).
    JsonWriter& raw(std::string_view json);

    template <class T, std::size_t N>
    JsonWriter& value(const std::array<T, N>& values) {
        beginArray();
        for (const T& v : values) value(v);
        return endArray();
    }

    template <class T>
    JsonWriter& field(std::string_view name, const T& v) { key(name); return value(v); }

private:
    void separate();

    std::string& out_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool afterKey_ = false;
};

}  // namespace skybolt
