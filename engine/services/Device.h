#pragma once
// Facts about the device the game asks for: its language.

namespace engine {

enum class Language { English, Chinese };

class Device {
public:
    // Set by the host (--lang, SKYBOLT_LANG); otherwise from LANG ("zh..." is Chinese).
    static void setLanguage(Language language);
    // Forgets an explicit setting, so the environment decides again (tests).
    static void clearLanguage();
    // An explicit setting wins; then SKYBOLT_LANG ("zh" or "en"); then LANG.
    static Language language();
    static bool isChinese() { return language() == Language::Chinese; }
};

}  // namespace engine
