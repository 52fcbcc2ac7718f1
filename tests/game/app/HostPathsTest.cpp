#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "game/app/HostPaths.h"

namespace {

// Sets or clears an environment variable for one test and restores it after.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(HostPaths, DataFolderFromOptionThenEnvironmentThenXdgThenHome) {
    struct Case { const char* option; const char* data; const char* xdg; const char* home; const char* want; };
    const Case cases[] = {
        {"opt", "env", "/xdg", "/home/p", "opt"},
        {"", "env", "/xdg", "/home/p", "env"},
        {"", nullptr, "/xdg", "/home/p", "/xdg/skybolt"},
        {"", "", "", "/home/p", "/home/p/.local/share/skybolt"},
        {"", nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        EnvVar data("SKYBOLT_DATA_DIR", c.data), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(skybolt::resolveDataDir(c.option), c.want) << c.want;
    }
}

TEST(HostPaths, ResourcesFromOptionThenEnvironmentThenFirstExistingFallback) {
    const std::string tmp = std::filesystem::temp_directory_path().string();
    {
        EnvVar res("SKYBOLT_RESOURCES", "/from/env");
        EXPECT_EQ(skybolt::resolveResourcesDir("/given", {tmp}), "/given");
        EXPECT_EQ(skybolt::resolveResourcesDir("", {tmp}), "/from/env");
    }
    EnvVar res("SKYBOLT_RESOURCES", nullptr);
    EXPECT_EQ(skybolt::resolveResourcesDir("", {"/no/such/folder", tmp}), tmp);
    EXPECT_EQ(skybolt::resolveResourcesDir("", {"/no/such/folder"}), "");
}
