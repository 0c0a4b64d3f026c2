// The user's language, and the process's locale settings.
#include "PvLocale.h"

#include "CFRef.h"
#include "ImpersonateUser.h"
#include "StringHelpers.h"
#include "wk_log.h"
#include "wk_string.h"

#include <atomic>
#include <unistd.h>

namespace {

constexpr size_t kMaxCodeSize = 64;

std::string g_locale;
std::atomic<bool> g_bypassDefaultLocalization{false};

std::string codeText(CFTypeRef code) {
    char buffer[kMaxCodeSize];
    const char* text = wk_CFStringToCharPtr(static_cast<CFStringRef>(code), buffer, sizeof buffer);
    return text ? text : "";
}

} // namespace

void SetPVLocale(const std::string& locale) {
    g_locale = locale;
    WK_LOG_INFO("Locale is set to %s.", g_locale.c_str());
}

std::string& GetPVLocale() {
    return g_locale;
}

void EnableBypassDefaultLocalization() {
    WK_LOG_INFO("BypassDefaultLocalization is Enabled");
    g_bypassDefaultLocalization = true;
}

bool IsBypassDefaultLocalizationEnabled() {
    return g_bypassDefaultLocalization;
}

void getLangCode(std::string& out) {
    out.clear();
    const CFRef<CFLocaleRef> locale{CFLocaleCopyCurrent()};
    if (!locale) {
        WK_LOG_ERROR("CFLocaleCopyCurrent returned NULL");
        return;
    }
    const CFTypeRef languageCode = CFLocaleGetValue(locale.get(), kCFLocaleLanguageCode);
    if (!languageCode) {
        WK_LOG_ERROR("CFLocaleGetValue(kCFLocaleLanguageCode) returned NULL");
        return;
    }
    const CFTypeRef countryCode = CFLocaleGetValue(locale.get(), kCFLocaleCountryCode);
    if (!countryCode) {
        WK_LOG_ERROR("CFLocaleGetValue(kCFLocaleCountryCode) returned NULL");
        return;
    }
    const std::string language = codeText(languageCode);
    if (language.empty()) {
        WK_LOG_ERROR("Could not get the locale information");
        return;
    }
    const std::string country = codeText(countryCode);
    out = ToLowerString(country.empty() ? language : language + '-' + country);
}

std::string getLoggedInUserLocale() {
    uid_t user = kNoUserId;
    GetLoggedInUserID(user);
    if (user == kNoUserId) {
        return {};
    }
    const uid_t previous = geteuid();
    if (seteuid(user) != 0) {
        WK_LOG_ERRNO(WK_LEVEL_ERROR, "Failed to set the effective user ID to %u", user);
        return {};
    }
    std::string code;
    getLangCode(code);
    if (seteuid(previous) != 0) {
        WK_LOG_ERRNO(WK_LEVEL_ERROR, "Failed to set the effective user ID back to %u", previous);
    }
    return code;
}
