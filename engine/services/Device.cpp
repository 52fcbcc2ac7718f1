#include "engine/services/Device.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
bool explicitSet = false;
Language explicitLanguage = Language::English;

bool startsWithZh(const char* s) { return s && std::strncmp(s, "zh", 2) == 0; }
}  // namespace

void Device::setLanguage(Language language) {
    explicitSet = true;
    explicitLanguage = language;
}

void Device::clearLanguage() { explicitSet = false; }

Language Device::language() {
    if (explicitSet) return explicitLanguage;
    const char* forced = std::getenv("SKYBOLT_LANG");
    if (forced && *forced) return startsWithZh(forced) ? Language::Chinese : Language::English;
    return startsWithZh(std::getenv("LANG")) ? Language::Chinese : Language::English;
}

}  // namespace engine
