#include "engine/services/Device.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/TextExcerpt.h"

namespace engine {

namespace {
bool explicitSet = false;
Language explicitLanguage = Language::English;

bool startsWithZh(const char* s) { return s && std::strncmp(s, "zh", 2) == 0; }

// A value other than the documented two is named once, with what it means.
void warnAboutUnknownLanguage(const char* value, Language used) {
    static std::string warned;
    if (std::strcmp(value, "en") == 0 || std::strcmp(value, "zh") == 0 || warned == value) return;
    warned = value;
    std::fprintf(stderr, "skybolt: SKYBOLT_LANG takes en or zh, not '%s'; using %s\n", excerpt(value).c_str(),
                 used == Language::Chinese ? "Chinese" : "English");
}
}  // namespace

void Device::setLanguage(Language language) {
    explicitSet = true;
    explicitLanguage = language;
}

void Device::clearLanguage() { explicitSet = false; }

Language Device::language() {
    if (explicitSet) return explicitLanguage;
    const char* forced = std::getenv("SKYBOLT_LANG");
    if (forced && *forced) {
        const Language used = startsWithZh(forced) ? Language::Chinese : Language::English;
        warnAboutUnknownLanguage(forced, used);
        return used;
    }
    return startsWithZh(localeLanguage(std::getenv).c_str()) ? Language::Chinese : Language::English;
}

// As gettext chooses a message language: the first of LC_ALL, LC_MESSAGES and
// LANG that is set names the locale; LANGUAGE's first entry then wins, unless
// the locale is the plain "C" one.
std::string Device::localeLanguage(const std::function<const char*(const char*)>& getenv) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    const char* list = getenv("LANGUAGE");
    if (list && *list && !locale.empty() && locale != "C" && locale != "POSIX") {
        const std::string first(list, std::strcspn(list, ":"));
        if (!first.empty()) return first;
    }
    return locale;
}

}  // namespace engine
