/*
 * Checks that notifications reach their observers in order, even when the list changes during a
 * post, and that the language is picked from the environment or an explicit choice. The
 * notification tests let each callback append to a log, so the log shows who ran and when. The
 * locale test passes in its own lookup function and leaves the process environment alone. The last
 * test edits the real environment, so it clears competing variables first and removes its own
 * afterwards.
 */
#include "engine/services/Notifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/services/Device.h"

using namespace engine;

TEST(Notifications, ObserversRunInRegistrationOrderAndPostsAreCounted) {
    Notifications n;
    std::vector<std::string> log;
    n.addObserver("a", [&](const std::string&) { log.push_back("first"); });
    // Only this id is kept, because this is the only observer taken out again.
    int second = n.addObserver("a", [&](const std::string&) { log.push_back("second"); });
    n.addObserver("b", [&](const std::string&) { log.push_back("other"); });
    n.addObserver("a", [&](const std::string& name) { log.push_back("third " + name); });
    n.post("a");
    n.removeObserver(second);
    n.post("a");
    n.post("nobody");
    // The first post gives "first", "second", "third a"; after the removal the second gives
    // "first", "third a". Nothing listens to "nobody", so it adds no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third a", "first", "third a"}));
    EXPECT_EQ(n.postCounts().at("a"), 2);
    // A post counts even without observers, while registering for "b" without posting makes no
    // entry.
    EXPECT_EQ(n.postCounts().at("nobody"), 1);
    EXPECT_EQ(n.postCounts().count("b"), 0u);
}

TEST(Notifications, ObserversMayChangeTheListDuringAPost) {
    Notifications n;
    std::vector<std::string> log;
    // Captured by reference and assigned after registration, so both hold real ids by the time the
    // post runs the callback.
    int victim = 0, self = 0;
    self = n.addObserver("e", [&](const std::string&) {
        log.push_back("self");
        n.removeObserver(self);    // itself: its own function object must stay valid
        n.removeObserver(victim);  // a later one: not called in this post
        n.addObserver("e", [&](const std::string&) { log.push_back("added"); });
    });
    victim = n.addObserver("e", [&](const std::string&) { log.push_back("victim"); });
    n.post("e");
    EXPECT_EQ(log, std::vector<std::string>{"self"});
    // Both original observers are gone by now, so only the one added during the first post runs.
    n.post("e");
    EXPECT_EQ(log, (std::vector<std::string>{"self", "added"}));
}

TEST(Device, TheLocaleLanguageFollowsLanguageThenLcAllThenLcMessagesThenLang) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string expected;
    };
    // LANGUAGE may be a colon-separated list, of which the first entry is taken: "zh_CN:en" gives
    // "zh_CN". It counts only when another variable sets a locale, so alone it gives an empty
    // result.
    const Case cases[] = {
        {{{"LANG", "en_GB.UTF-8"}}, "en_GB.UTF-8"},
        {{{"LANG", "en_GB.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"}}, "zh_CN.UTF-8"},
        {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "zh_TW"}}, "zh_TW"},
        {{{"LANG", "en_GB.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", "zh_TW"}}, "zh_TW"},  // empty is unset
        {{{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "zh_CN:en"}}, "zh_CN"},
        {{{"LC_ALL", "C"}, {"LANGUAGE", "zh_CN"}}, "C"},  // the C locale ignores LANGUAGE
        {{{"LANGUAGE", "zh_CN"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // Behaves like getenv, with null for an absent name. The returned text belongs to the
        // case's map, which outlives the call.
        const auto lookup = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(Device::localeLanguage(lookup), c.expected) << c.expected;
    }
}

TEST(Device, LanguageFromSettingThenSkyboltLangThenLang) {
    struct Case { const char* skyboltLang; const char* lang; Language expected; };
    const Case cases[] = {
        {nullptr, "zh_CN.UTF-8", Language::Chinese}, {nullptr, "en_US.UTF-8", Language::English},
        {nullptr, nullptr, Language::English},       {"zh", "en_US.UTF-8", Language::Chinese},
        {"en", "zh_TW.UTF-8", Language::English},
    };
    // A language set explicitly, or one of these variables inherited from the machine, would hide
    // the values under test.
    Device::clearLanguage();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) unsetenv(name);
    for (const Case& c : cases) {
        c.skyboltLang ? setenv("SKYBOLT_LANG", c.skyboltLang, 1) : unsetenv("SKYBOLT_LANG");
        c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
        EXPECT_EQ(Device::language(), c.expected) << (c.skyboltLang ? c.skyboltLang : "-") << " " << (c.lang ? c.lang : "-");
    }
    Device::setLanguage(Language::Chinese);  // the host's explicit choice wins
    EXPECT_TRUE(Device::isChinese());
    Device::clearLanguage();
    unsetenv("SKYBOLT_LANG");
    unsetenv("LANG");
}
