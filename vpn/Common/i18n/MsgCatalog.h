// The suite's translation service: an English text in, the text in the user's language out.
//
// The main catalog "Pontivo" lies in the install directory. What it lacks is looked for in "BrollyDefault", among the
// GUI's resources, unless the local policy forbids that. Both are found through the CStoragePath instance, so without
// one everything stays English; so it does with OBC_BYPASS_LOCALIZATION=true in the environment.
#pragma once

#include "ManualLock.h"
#include "MsgWithArg.h"
#include "NeverDestroyed.h"

#include <string>
#include <vector>

/// [any thread, also while the process exits: once the catalogs have been released, lookups give English]
class VEXA_API MsgCatalog {
public:
    MsgCatalog();
    virtual ~MsgCatalog();

    // Lookups. The first one chooses the catalogs and the locale, unless that has been done.

    /// The translation, or `id` itself.
    static void getMessage(const char* id, std::string& message);
    /// Looks `id` up when `count` is 1, else `pluralId`, as a text of its own.
    static void getMessage(const char* id, const char* pluralId, unsigned int count, std::string& message);
    /// Fills in the arguments, if there are any, which cuts the text at 2047 bytes. Then `translateHtmlEntities`.
    static void getMessage(MsgWithArg& source, std::string& message, bool translate);

    // Choosing the catalogs. An empty locale is the user's; others are written like "fr-ca".

    /// Calls `init` as the environment and the local policy demand.
    static void initMsgCatalog(const std::string& locale);
    static void init(const std::string& catalog, const std::string& defaultCatalog, std::string locale);
    /// Does nothing when `catalog` is the current one. Otherwise it also sets the process's locale from the
    /// environment. False when a copy of `catalog` read earlier is still loaded and is not in UTF-8: binding again
    /// keeps the old copy until the next lookup reads the file anew. The catalog is bound all the same.
    static bool setCatalog(const std::string& catalog, const std::string& defaultCatalog);
    /// Makes the next `setCatalog` bind again, whatever name it gets.
    static void initCatalog();
    /// A catalog that is loaded keeps answering in its language until it is bound again or released.
    static void setCurrentLocale(const std::string& locale);
    /// Releases the copy of the main catalog, so that its next lookup reads the file again.
    static void unmap();

    /// Replaces the install directory from the next binding on. `path` ends in a slash, or is empty for no replacement.
    static void setLocalizationPath(const std::string& path);
    /// The directories of the main and of the default catalog; empty without a CStoragePath instance.
    static void getLocalizationPath(std::string& path);
    static void getEmbeddedLocalizationPath(std::string& path);

    // Languages

    /// The user's; empty when it is not known.
    static void getLangCode(std::string& code);
    /// Picks `locale` itself, else the shortest code of its language, else nothing; Chinese becomes "zh-cn" or "zh-tw".
    /// `GLOBAL_ERROR_UNEXPECTED` for a locale without a region. With no `supported` codes, `code` is left alone.
    static long GetLangCodeFromSupportedLangs(std::vector<std::string> supported, std::string& code,
                                              std::string locale);

    // Texts

    /// At most 2047 characters; empty for null. A translation is never a safe `format`: use `MsgWithArg` for those.
    static std::string msgFormat(const char* format, ...) VEXA_PRINTF(1, 2);
    /// Decodes "&#65;" and "&#x41;", also those that decoding brings about. Numbers up to 255 become one byte, higher
    /// ones UTF-8. A single malformed reference leaves all of `text` as it is.
    static void translateHtmlEntities(std::string& text);

    // Kept for the class's users, and never looked at

    static void* getLocalizationDataPtr();
    static void setLocalizationDataPtr(void* data);
    static int getLocalizationDataLength();
    static void setLocalizationDataLength(int length);

    /// Guards the values below and the engine. The locks of the storage paths and the local policy are taken inside it.
    static NeverDestroyed<CManualLock> sm_bigGettextLock;
    static NeverDestroyed<std::string> sm_strCurrentCatalog;
    static NeverDestroyed<std::string> sm_strCurrentLocale;
    static NeverDestroyed<std::string> sm_tstrLocalizationPath;
    static bool sm_bInitialized;
    static bool sm_bBypassdefaultlocalization;
    static void* sm_pLocalizationData;
    static int sm_iLocalizationDataLength;
};
