/*
 * Checks how the data and resource folders are chosen from an option, environment variables and
 * fallbacks, in that order. A small guard object sets each variable for the length of a scope and
 * puts the old value back, so the tests do not disturb each other or the caller's environment.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "game/app/HostPaths.h"

namespace {

// Sets or clears an environment variable for one test and restores it after.
class EnvVar {
public:
    // A null value removes the variable, while "" sets it to empty. The old value is copied
    // because setenv may invalidate the pointer from getenv. The name is kept as a bare pointer
    // and must outlive the object.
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
    // Empty when the variable was not set before, so the destructor removes it instead of leaving
    // an empty one.
    std::optional<std::string> old_;
};

}  // namespace

TEST(HostPaths, DataFolderFromOptionThenEnvironmentThenXdgThenHome) {
    const std::string tmp = std::filesystem::temp_directory_path().string();
    // The process id keeps test runs going on at the same time out of each other's folders.
    const std::string xdgDir = tmp + "/xdg-" + std::to_string(::getpid()), homeDir = tmp + "/home-" + std::to_string(::getpid());
    std::filesystem::create_directories(xdgDir);
    std::filesystem::create_directories(homeDir);
    // xdg and home are optional so that a case can tell an unset variable from an empty one; an
    // empty one is passed over too.
    struct Case { const char* option; const char* data; std::optional<std::string> xdg, home; std::string want; };
    const Case cases[] = {
        {"opt", "env", xdgDir, homeDir, "opt"},
        {"", "env", xdgDir, homeDir, "env"},
        {"", nullptr, xdgDir, homeDir, xdgDir + "/skybolt"},
        {"", "", "", homeDir, homeDir + "/.local/share/skybolt"},
        {"", nullptr, std::nullopt, std::nullopt, ""},
        // A base that does not exist is skipped: the game makes only its own folder.
        {"", nullptr, "/no/such/xdg", homeDir, homeDir + "/.local/share/skybolt"},
        {"", nullptr, std::nullopt, "/no/such/home", ""},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so the old values are back before the next case starts.
        EnvVar data("SKYBOLT_DATA_DIR", c.data), xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr),
            home("HOME", c.home ? c.home->c_str() : nullptr);
        EXPECT_EQ(skybolt::resolveDataDir(c.option), c.want) << c.want;
    }
    std::filesystem::remove_all(xdgDir);
    std::filesystem::remove_all(homeDir);
}

TEST(HostPaths, ResourcesFromOptionThenEnvironmentThenFirstExistingFallback) {
    const std::string tmp = std::filesystem::temp_directory_path().string();
    {
        // The inner block ends this guard's life before the next one clears the same variable.
        EnvVar res("SKYBOLT_RESOURCES", "/from/env");
        EXPECT_EQ(skybolt::resolveResourcesDir("/given", {tmp}), "/given");
        EXPECT_EQ(skybolt::resolveResourcesDir("", {tmp}), "/from/env");
    }
    EnvVar res("SKYBOLT_RESOURCES", nullptr);
    // Only the fallbacks are tested for existence; a path from the option or the variable is
    // returned as given.
    EXPECT_EQ(skybolt::resolveResourcesDir("", {"/no/such/folder", tmp}), tmp);
    EXPECT_EQ(skybolt::resolveResourcesDir("", {"/no/such/folder"}), "");
}
