#pragma once
// Facts about the device the game asks for: its language.

#include <functional>
#include <string>

namespace engine {

enum class Language { English, Chinese };

class Device {
public:
    // Set by the host (--lang, SKYBOLT_LANG); otherwise from the locale ("zh..." is Chinese).
    static void setLanguage(Language language);
    // Forgets an explicit setting, so the environment decides again (tests).
    static void clearLanguage();
    // An explicit setting wins; then SKYBOLT_LANG ("zh" or "en"); then the locale.
    static Language language();
    // The locale's language as messages choose it (LANGUAGE, LC_ALL, LC_MESSAGES,
    // LANG), read through `getenv`; empty when none is set.
    static std::string localeLanguage(const std::function<const char*(const char*)>& getenv);
    static bool isChinese() { return language() == Language::Chinese; }
};

}  // namespace engine
