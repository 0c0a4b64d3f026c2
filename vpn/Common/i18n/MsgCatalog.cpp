// Chooses the catalogs and the locale, and serialises every use of the engine.
#include "MsgCatalog.h"

#include "AppLog.h"
#include "CStoragePath.h"
#include "CoreFoundationUtils.h"
#include "EnvVar.h"
#include "InstanceSmartPtr.h"
#include "MsgEngine.h"
#include "MsgFormatting.h"
#include "Owner.h"
#include "Posix.h"
#include "SafeStrings.h"
#include "XmlLocalPVPolMgr.h"

#include <algorithm>
#include <clocale>
#include <strings.h>

NeverDestroyed<CManualLock> MsgCatalog::sm_bigGettextLock;
NeverDestroyed<std::string> MsgCatalog::sm_strCurrentCatalog;
NeverDestroyed<std::string> MsgCatalog::sm_strCurrentLocale;
NeverDestroyed<std::string> MsgCatalog::sm_tstrLocalizationPath;
bool MsgCatalog::sm_bInitialized = false;
bool MsgCatalog::sm_bBypassdefaultlocalization = false;
void* MsgCatalog::sm_pLocalizationData = nullptr;
int MsgCatalog::sm_iLocalizationDataLength = 0;

namespace {

constexpr char kMainCatalog[] = "Pontivo";
constexpr char kDefaultCatalog[] = "BrollyDefault";
constexpr char kCatalogFolder[] = "l10n";

/// Unloading the library must leave nothing behind, but at exit other threads may still be translating. So the state is
/// emptied under the lock instead of destroyed, and marked as chosen so that no lookup fills it again.
const ScopeExit g_releaseAtUnload{[] {
    const CScopedLock lock{*MsgCatalog::sm_bigGettextLock};
    MsgCatalog::sm_bInitialized = true;
    msgUnbindAll();
    std::string().swap(*MsgCatalog::sm_strCurrentCatalog);
    std::string().swap(*MsgCatalog::sm_strCurrentLocale);
    std::string().swap(*MsgCatalog::sm_tstrLocalizationPath);
}};

/// Logs for the operation at `site`.
bool hasSupportedCharset(const LogSite& site) {
    if (*msgCurrentCharset() == '\0') {
        msgGetText("DummyMessageToForceMessageCatSetup");
    }
    const char* charset = msgCurrentCharset();
    if (*charset == '\0') {
        return true;
    }
    if (strcasecmp(charset, "utf-8") != 0) {
        APP_LOG_AT(site, Error, "The specified character set <%s> is unsupported.", charset);
        return false;
    }
    APP_LOG_AT(site, Information, "The character set is utf-8.");
    return true;
}

/// Chinese is told apart by its script, which the region implies where the locale does not name it.
const char* chineseCode(std::string_view locale) {
    constexpr std::string_view kTraditional[] = {"tw", "mo", "hk", "hant"};
    std::string region{locale.substr(locale.find('-') + 1)};
    if (region.size() > std::string_view("hant").size()) {
        region.resize(std::min(region.find('-'), region.size()));
    }
    msgToLower(region.data());
    return std::ranges::find(kTraditional, region) != std::end(kTraditional) ? "zh-tw" : "zh-cn";
}

std::string closestCode(const std::vector<std::string>& shortestFirst, const std::string& locale) {
    const std::string language = locale.substr(0, locale.find('-'));
    const auto related =
        std::ranges::find_if(shortestFirst, [&](const std::string& code) { return code.starts_with(language); });
    if (related == shortestFirst.end()) {
        return {};
    }
    if (*related != locale && language == "zh" && locale.size() >= std::string_view("zh-cn").size()) {
        return chineseCode(locale);
    }
    return std::ranges::find(shortestFirst, locale) != shortestFirst.end() ? locale : *related;
}

} // namespace

MsgCatalog::MsgCatalog() = default;

MsgCatalog::~MsgCatalog() = default;

void MsgCatalog::getMessage(const char* id, std::string& message) {
    getMessage(id, id, 1, message);
}

void MsgCatalog::getMessage(const char* id, const char* pluralId, unsigned int count, std::string& message) {
    const CScopedLock lock{*sm_bigGettextLock};
    if (!id || !pluralId) {
        APP_LOG_ERROR("Error getting the translated message. NULL pointer.");
        message.clear();
        return;
    }
    if (*id == '\0' || *pluralId == '\0') {
        message.clear();
        return;
    }
    if (!sm_bInitialized) {
        initMsgCatalog("");
    }
    const char* locale = sm_strCurrentLocale->c_str();
    const char* text = msgTranslate(nullptr, id, pluralId, count, kMsgMessages, locale);
    if (!sm_bBypassdefaultlocalization && std::string_view(text) == id) {
        text = msgTranslate(kDefaultCatalog, id, pluralId, count, kMsgMessages, locale);
    }
    message = text;
}

void MsgCatalog::getMessage(MsgWithArg& source, std::string& message, bool translate) {
    if (translate) {
        getMessage(source.getMessage(), message);
    } else {
        message = source.getMessage();
    }
    if (!source.m_arguments.empty()) {
        std::vector<std::string_view> arguments;
        arguments.reserve(source.m_arguments.size());
        for (const auto& argument : source.m_arguments) {
            arguments.emplace_back(argument.c_str());
        }
        SecureString<std::string> text;
        message.swap(text);
        message = fillArgumentSlots(text.c_str(), arguments);
    }
    translateHtmlEntities(message);
}

void MsgCatalog::initMsgCatalog(const std::string& locale) {
    const CScopedLock lock{*sm_bigGettextLock};
    if (EnvVar::Get("OBC_BYPASS_LOCALIZATION") == "true") {
        APP_LOG_INFO("Bypassing localization.");
        sm_bInitialized = true;
        return;
    }
    const CInstanceSmartPtr<XmlLocalPVPolMgr> policy;
    if (policy) {
        sm_bBypassdefaultlocalization = policy->GetLocalPolicyInfo().BypassDefaultLocalization();
        APP_LOG_INFO("Bypass Default Localization is set to %s", sm_bBypassdefaultlocalization ? "true" : "false");
    } else {
        APP_LOG_ERROR("Failed to get a XmlLocalPVPolMgr instance");
    }
    init(kMainCatalog, policy && sm_bBypassdefaultlocalization ? "" : kDefaultCatalog, locale);
}

void MsgCatalog::init(const std::string& catalog, const std::string& defaultCatalog, std::string locale) {
    const CScopedLock lock{*sm_bigGettextLock};
    if (locale.empty()) {
        getLangCode(locale);
    }
    sm_bInitialized = true;
    if (!setCatalog(catalog, defaultCatalog)) {
        APP_LOG_ERROR("Error setting the translation catalog %s.", catalog.c_str());
    }
    *sm_strCurrentLocale = std::move(locale);
    APP_LOG_INFO("initialized catalog: %s with locale: %s", sm_strCurrentCatalog->c_str(),
                 sm_strCurrentLocale->c_str());
}

bool MsgCatalog::setCatalog(const std::string& catalog, const std::string& defaultCatalog) {
    const CScopedLock lock{*sm_bigGettextLock};
    if (catalog == *sm_strCurrentCatalog) {
        return true;
    }
    *sm_strCurrentCatalog = catalog;
    std::setlocale(LC_ALL, "");

    std::string directory;
    getLocalizationPath(directory);
    msgBindTextDomain(catalog.c_str(), directory.c_str());
    msgTextDomain(catalog.c_str());
    if (!defaultCatalog.empty()) {
        getEmbeddedLocalizationPath(directory);
        msgBindTextDomain(defaultCatalog.c_str(), directory.c_str());
    }
    return hasSupportedCharset(__func__);
}

void MsgCatalog::initCatalog() {
    const CScopedLock lock{*sm_bigGettextLock};
    sm_strCurrentCatalog->clear();
}

void MsgCatalog::setCurrentLocale(const std::string& locale) {
    const CScopedLock lock{*sm_bigGettextLock};
    sm_strCurrentLocale->assign(locale, 0, locale.find('\0'));
}

void MsgCatalog::unmap() {
    const CScopedLock lock{*sm_bigGettextLock};
    msgUnmapDomain(kMainCatalog);
}

void MsgCatalog::setLocalizationPath(const std::string& path) {
    const CScopedLock lock{*sm_bigGettextLock};
    sm_tstrLocalizationPath->assign(path, 0, path.find('\0'));
}

void MsgCatalog::getLocalizationPath(std::string& path) {
    const CScopedLock lock{*sm_bigGettextLock};
    const CInstanceSmartPtr<CStoragePath> storage;
    if (!storage) {
        APP_LOG_RETURN_CODE("CInstanceSmartPtr<StoragePath>", CSTORAGEPATH_ERROR_NO_INSTANCE);
        path.clear();
        return;
    }
    path = (sm_tstrLocalizationPath->empty() ? storage->GetMainPath() : *sm_tstrLocalizationPath) + kCatalogFolder;
}

void MsgCatalog::getEmbeddedLocalizationPath(std::string& path) {
    const CInstanceSmartPtr<CStoragePath> storage;
    if (!storage) {
        APP_LOG_RETURN_CODE("CInstanceSmartPtr<StoragePath>", CSTORAGEPATH_ERROR_NO_INSTANCE);
        path.clear();
        return;
    }
    path = storage->GetUIResourcesPath() + kCatalogFolder;
}

void MsgCatalog::getLangCode(std::string& code) {
    if (const long result = CoreFoundationUtils::GetLangCode(code); result != 0) {
        APP_LOG_RETURN_CODE("CoreFoundationUtils::GetLangCode", result);
    }
}

long MsgCatalog::GetLangCodeFromSupportedLangs(std::vector<std::string> supported, std::string& code,
                                               std::string locale) {
    if (supported.empty()) {
        return 0;
    }
    code.clear();
    if (locale.empty()) {
        getLangCode(locale);
    }
    if (locale.empty()) {
        APP_LOG_RETURN_CODE("MsgCatalog::GetLangCode", GLOBAL_ERROR_UNEXPECTED);
        return GLOBAL_ERROR_UNEXPECTED;
    }
    if (locale.find('-') == std::string::npos) {
        return GLOBAL_ERROR_UNEXPECTED;
    }
    std::ranges::stable_sort(supported, {}, [](const std::string& candidate) { return candidate.size(); });
    code = closestCode(supported, locale);
    return 0;
}

std::string MsgCatalog::msgFormat(const char* format, ...) {
    char buffer[kLongestFormattedMessage + 1] = "";
    va_list arguments;
    va_start(arguments, format);
    safe_vsnprintfA(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    std::string message = buffer;
    platform::wipe(buffer, message.size());
    return message;
}

void MsgCatalog::translateHtmlEntities(std::string& text) {
    decodeCharacterReferences(text);
}

void* MsgCatalog::getLocalizationDataPtr() {
    const CScopedLock lock{*sm_bigGettextLock};
    return sm_pLocalizationData;
}

void MsgCatalog::setLocalizationDataPtr(void* data) {
    const CScopedLock lock{*sm_bigGettextLock};
    sm_pLocalizationData = data;
}

int MsgCatalog::getLocalizationDataLength() {
    const CScopedLock lock{*sm_bigGettextLock};
    return sm_iLocalizationDataLength;
}

void MsgCatalog::setLocalizationDataLength(int length) {
    const CScopedLock lock{*sm_bigGettextLock};
    sm_iLocalizationDataLength = length;
}
