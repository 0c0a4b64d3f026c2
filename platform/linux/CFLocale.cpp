// The user's locale, taken from the environment.
#include "CFObjects.h"

#include <algorithm>
#include <sstream>

struct CFLocaleObject : CFObject {
    CFLocaleObject() : CFObject(Type::Locale) {}

    CFRef<CFStringRef> language;
    CFRef<CFStringRef> country;
};

namespace {

constinit CFStringObject g_languageKey{"kCFLocaleLanguageCodeKey"};
constinit CFStringObject g_countryKey{"kCFLocaleCountryCodeKey"};

std::string_view localeSetting() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            return value;
        }
    }
    return "C";
}

/// "de_AT" for the setting "de_AT.UTF-8@euro".
std::string_view localeName(std::string_view setting) {
    const std::string_view name = setting.substr(0, setting.find_first_of(".@"));
    return name == "C" || name == "POSIX" ? "en_US" : name;
}

} // namespace

const CFLocaleKey kCFLocaleLanguageCode = &g_languageKey;
const CFLocaleKey kCFLocaleCountryCode = &g_countryKey;

CFLocaleRef CFLocaleCopyCurrent() {
    const std::string name{localeName(localeSetting())};
    const size_t separator = name.find('_');
    auto locale = platform::makeObject<CFLocaleObject>();
    locale->language = platform::makeString(name.substr(0, separator));
    if (separator != name.npos) {
        locale->country = platform::makeString(name.substr(separator + 1));
    }
    return locale.release();
}

CFTypeRef CFLocaleGetValue(CFLocaleRef locale, CFLocaleKey key) {
    if (locale && key == kCFLocaleLanguageCode) {
        return locale->language.get();
    }
    return locale && key == kCFLocaleCountryCode ? locale->country.get() : nullptr;
}

CFArrayRef CFLocaleCopyPreferredLanguages() {
    const char* preferences = std::getenv("LANGUAGE");
    std::istringstream settings{std::string(preferences ? preferences : "").append(":").append(localeSetting())};
    auto languages = platform::makeObject<CFArrayObject>();
    for (std::string setting; std::getline(settings, setting, ':');) {
        std::string name{localeName(setting)};
        std::ranges::replace(name, '_', '-');
        if (const auto language = platform::makeString(name); language && !name.empty()) {
            CFArrayAppendValue(languages.get(), language.get());
        }
    }
    return languages.release();
}
