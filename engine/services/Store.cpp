#include "engine/services/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <pugixml.hpp>

namespace engine {

// File format of "settings.xml" (one element per key, typed by its name):
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <settings>
//     <int key="Score" value="1200"/>
//     <bool key="Music" value="true"/>
//     <float key="Volume" value="0.5"/>
//     <string key="ismusicon">MA==</string>
//   </settings>
//
// Keys are attribute values and strings are element text, both escaped by the
// XML writer, so any UTF-8 text (including < & " and line breaks) survives.
// Floats are written with 9 significant digits, enough to read back the exact
// value. Unknown elements and elements without a key are ignored.

namespace {

namespace fs = std::filesystem;

// Keep text exactly as written: no end-of-line folding, no attribute
// whitespace folding, and keep strings made only of blanks.
constexpr unsigned kParseFlags =
    (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol & ~pugi::parse_wconv_attribute;

std::string floatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

bool textIsTrue(const std::string& s) {
    return s == "true" || s == "yes" || std::atoi(s.c_str()) != 0;
}

// Writes all of `data` to a new file at `path` and syncs it to the disk.
bool writeSynced(const std::string& path, const std::string& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Store& Store::shared() {
    static Store store;
    return store;
}

void Store::open(const std::string& directory) {
    values_.clear();
    reportedWriteFailure_ = false;
    std::error_code ec;
    fs::create_directories(directory, ec);  // failure shows up at the first flush
    path_ = (fs::path(directory) / "settings.xml").string();

    if (!fs::is_regular_file(path_, ec)) return;  // first run

    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(path_.c_str(), kParseFlags);
    pugi::xml_node root = doc.child("settings");
    if (!result || !root) {
        // Never lose the player's data: set the file aside under a free name.
        std::string aside;
        for (int n = 1;; ++n) {
            aside = path_ + ".corrupt-" + std::to_string(n);
            if (!fs::exists(aside, ec)) break;
        }
        fs::rename(path_, aside, ec);
        std::fprintf(stderr, "skybolt: settings file %s is unreadable (%s); moved to %s, starting fresh\n",
                     path_.c_str(), result ? "no <settings> element" : result.description(), aside.c_str());
        return;
    }

    for (pugi::xml_node n : root.children()) {
        pugi::xml_attribute key = n.attribute("key");
        if (!key) continue;
        std::string type = n.name();
        if (type == "int")
            values_[key.value()] = n.attribute("value").as_int();
        else if (type == "bool")
            values_[key.value()] = n.attribute("value").as_bool();
        else if (type == "float")
            values_[key.value()] = n.attribute("value").as_float();
        else if (type == "string")
            values_[key.value()] = std::string(n.text().get());
    }
}

void Store::reset() {
    values_.clear();
    path_.clear();
    reportedWriteFailure_ = false;
}

int Store::getInteger(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const Value& v = it->second;
    if (auto p = std::get_if<int>(&v)) return *p;
    if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
    if (auto p = std::get_if<float>(&v)) return int(*p);
    return std::atoi(std::get<std::string>(v).c_str());
}

bool Store::getBool(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    const Value& v = it->second;
    if (auto p = std::get_if<int>(&v)) return *p != 0;
    if (auto p = std::get_if<bool>(&v)) return *p;
    if (auto p = std::get_if<float>(&v)) return *p != 0.f;
    return textIsTrue(std::get<std::string>(v));
}

float Store::getFloat(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.f;
    const Value& v = it->second;
    if (auto p = std::get_if<int>(&v)) return float(*p);
    if (auto p = std::get_if<bool>(&v)) return *p ? 1.f : 0.f;
    if (auto p = std::get_if<float>(&v)) return *p;
    return float(std::atof(std::get<std::string>(v).c_str()));
}

std::string Store::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const Value& v = it->second;
    if (auto p = std::get_if<int>(&v)) return std::to_string(*p);
    if (auto p = std::get_if<bool>(&v)) return *p ? "true" : "false";
    if (auto p = std::get_if<float>(&v)) return floatText(*p);
    return std::get<std::string>(v);
}

void Store::setInteger(const std::string& key, int value) { values_[key] = value; }
void Store::setBool(const std::string& key, bool value) { values_[key] = value; }
void Store::setFloat(const std::string& key, float value) { values_[key] = value; }
void Store::setString(const std::string& key, const std::string& value) { values_[key] = value; }

bool Store::flush() {
    if (path_.empty()) return true;  // memory-only store

    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("settings");
    for (const auto& [key, value] : values_) {
        pugi::xml_node n;
        if (auto p = std::get_if<int>(&value)) {
            n = root.append_child("int");
            n.append_attribute("key") = key.c_str();
            n.append_attribute("value") = *p;
        } else if (auto p = std::get_if<bool>(&value)) {
            n = root.append_child("bool");
            n.append_attribute("key") = key.c_str();
            n.append_attribute("value") = *p ? "true" : "false";
        } else if (auto p = std::get_if<float>(&value)) {
            n = root.append_child("float");
            n.append_attribute("key") = key.c_str();
            n.append_attribute("value") = floatText(*p).c_str();
        } else {
            n = root.append_child("string");
            n.append_attribute("key") = key.c_str();
            n.text() = std::get<std::string>(value).c_str();
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);

    // Write beside the real file and rename over it: after a power cut the
    // folder holds either the old file or the new one, never half of one.
    const std::string dir = fs::path(path_).parent_path().string();
    const std::string tmp = path_ + ".tmp";
    bool ok = writeSynced(tmp, out.str()) && std::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        int err = errno;
        ::unlink(tmp.c_str());
        if (!reportedWriteFailure_) {
            std::fprintf(stderr, "skybolt: cannot write settings to %s (%s); progress will not be saved\n",
                         path_.c_str(), std::strerror(err));
            reportedWriteFailure_ = true;
        }
        return false;
    }
    syncDirectory(dir.empty() ? "." : dir);
    return true;
}

}  // namespace engine
