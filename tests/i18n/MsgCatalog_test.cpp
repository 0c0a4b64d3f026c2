#include "MsgCatalog.h"

#include "AppLogCapture.h"
#include "CStoragePath.h"
#include "Catalog.h"
#include "Sandbox.h"
#include "XmlLocalPVPolMgr.h"

#include <sys/mount.h>

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr long kUnexpected = 0xFE000009;

std::string lookUp(const char* id) {
    std::string message = "stale";
    MsgCatalog::getMessage(id, message);
    return message;
}

std::string lookUp(const char* id, const char* pluralId, unsigned count) {
    std::string message = "stale";
    MsgCatalog::getMessage(id, pluralId, count, message);
    return message;
}

/// An Austrian user, with German in the main catalog and no singleton yet.
class BareCatalog : public test::Sandboxed {
protected:
    void prepare() override {
        setenv("LANG", "de_AT.UTF-8", 1);
        test::installCatalog(test::catalogPath("de"), {{"Yes", "Ja"}, {"Copy %s to %s", "%2$s erh&#xE4;lt %1$s"}});
    }

    test::AppLogCapture m_log;
};

/// The same in a host that has created the storage paths.
class Catalog : public BareCatalog {
protected:
    void prepare() override {
        BareCatalog::prepare();
        ASSERT_EQ(CStoragePath::CreateSingletonInstance(m_paths), 0);
    }

    void TearDown() override {
        if (m_policy) {
            m_policy->releaseInstance();
        }
        if (m_paths) {
            m_paths->releaseInstance();
        }
    }

    void loadPolicy(const std::string& bypassDefault) {
        test::writeFile("/opt/orvent/brolly/PontivoLocalPolicy.xml",
                        "<PontivoLocalPolicy><BypassDefaultLocalization>" + bypassDefault +
                            "</BypassDefaultLocalization></PontivoLocalPolicy>");
        ASSERT_EQ(XmlLocalPVPolMgr::createSingletonInstance(m_policy), 0);
        ASSERT_EQ(m_policy->LoadLocalPontivoPolicy(), 0);
    }

    /// The GUI's resources lie in /Applications, which the read-only root has no room for: the scratch folder
    /// becomes the root.
    static void installDefaultCatalog() {
        test::installCatalog(
            test::catalogPath("de", "Applications/Orvent/Orvent Brolly.app/Contents/Resources/l10n", "BrollyDefault"),
            {{"Yes", "Jawohl"}, {"No", "Nein"}, {"days", "Tage"}});
        // Not all of /opt, which holds a checkout that lies there.
        std::filesystem::create_directory("opt");
        std::filesystem::copy("/opt/orvent", "opt/orvent", std::filesystem::copy_options::recursive);
        std::filesystem::create_directory("proc");
        ASSERT_EQ(mount("/proc", "proc", nullptr, MS_BIND | MS_REC, nullptr), 0) << strerror(errno);
        ASSERT_EQ(chroot("."), 0) << strerror(errno);
    }

    CStoragePath* m_paths = nullptr;
    XmlLocalPVPolMgr* m_policy = nullptr;
};

TEST_F(BareCatalog, StaysEnglishWithoutStoragePaths) {
    EXPECT_EQ(lookUp("Yes"), "Yes");
    const std::string noPaths = ": CInstanceSmartPtr<StoragePath> gave 0xFE9E000A (CSTORAGEPATH_ERROR_NO_INSTANCE)";
    EXPECT_THAT(m_log.records(),
                ElementsAre("error initMsgCatalog: Failed to get a XmlLocalPVPolMgr instance",
                            "error getLocalizationPath" + noPaths, "error getEmbeddedLocalizationPath" + noPaths,
                            "info init: initialized catalog: Pontivo with locale: de-at"));
}

TEST_F(Catalog, TheFirstRealLookupChoosesTheCatalogsOnce) {
    EXPECT_EQ(lookUp(""), "");
    EXPECT_EQ(lookUp("Yes", "", 1), "");
    EXPECT_EQ(lookUp(nullptr), "");
    EXPECT_EQ(lookUp("Yes", nullptr, 1), "");
    const char* const nullPointer = "error getMessage: Error getting the translated message. NULL pointer.";
    EXPECT_THAT(m_log.take(), ElementsAre(nullPointer, nullPointer));

    setenv("OBC_BYPASS_LOCALIZATION", "TRUE", 1);
    EXPECT_EQ(lookUp("Yes"), "Ja");
    m_log.take();
    setenv("OBC_BYPASS_LOCALIZATION", "true", 1);
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(lookUp("Yes"), "Ja");
    EXPECT_EQ(lookUp("Maybe"), "Maybe");
    EXPECT_THAT(m_log.take(), IsEmpty());
    EXPECT_EQ(CStoragePath::GetAcquisitionCount(), 1U);

    std::string text = "Yes";
    MsgCatalog::getMessage(text.c_str(), text);
    EXPECT_EQ(text, "Ja");
}

TEST_F(Catalog, TheEnvironmentSwitchesTranslationOff) {
    setenv("OBC_BYPASS_LOCALIZATION", "true", 1);
    EXPECT_EQ(lookUp("Yes"), "Yes");
    EXPECT_EQ(lookUp("Yes"), "Yes");
    EXPECT_THAT(m_log.records(), ElementsAre("info initMsgCatalog: Bypassing localization."));
}

TEST_F(Catalog, TheDefaultCatalogHasWhatTheMainOneLacksAsRoot) {
    loadPolicy("false");
    installDefaultCatalog();
    EXPECT_EQ(lookUp("Yes"), "Ja");
    EXPECT_EQ(lookUp("No"), "Nein");
    EXPECT_EQ(lookUp("No", "days", 1), "Nein");
    EXPECT_EQ(lookUp("day", "days", 2), "days");
    EXPECT_EQ(lookUp("day", "Yes", 2), "Ja");
    EXPECT_THAT(m_log.records(), Contains("info initMsgCatalog: Bypass Default Localization is set to false"));
}

TEST_F(Catalog, ThePolicySwitchesTheDefaultCatalogOffAsRoot) {
    loadPolicy("true");
    installDefaultCatalog();
    EXPECT_EQ(lookUp("Yes"), "Ja");
    EXPECT_EQ(lookUp("No"), "No");
    EXPECT_THAT(m_log.records(), Contains("info initMsgCatalog: Bypass Default Localization is set to true"));
    EXPECT_EQ(XmlLocalPVPolMgr::GetAcquisitionCount(), 1U);

    MsgCatalog::initCatalog();
    MsgCatalog::init("Pontivo", "BrollyDefault", "de");
    EXPECT_EQ(lookUp("No"), "No");
}

TEST_F(Catalog, ANewLocaleOrFolderTakesEffectWhenTheCatalogIsReleased) {
    test::installCatalog(test::catalogPath("fr-ca"), {{"Yes", "Oui"}});
    const std::string folder = test::scratchFolder() / "x/";
    test::installCatalog(test::catalogPath("de", folder + "l10n"), {{"Yes", "Freilich"}});
    MsgCatalog::initMsgCatalog("fr-ca");
    EXPECT_EQ(lookUp("Yes"), "Oui");

    MsgCatalog::setCurrentLocale("de");
    EXPECT_EQ(lookUp("Yes"), "Oui");
    MsgCatalog::unmap();
    EXPECT_EQ(lookUp("Yes"), "Ja");

    MsgCatalog::setLocalizationPath(folder + std::string("\0ignored", 8));
    EXPECT_TRUE(MsgCatalog::setCatalog("Pontivo", ""));
    EXPECT_EQ(lookUp("Yes"), "Ja");
    MsgCatalog::initCatalog();
    EXPECT_TRUE(MsgCatalog::setCatalog("Pontivo", ""));
    EXPECT_EQ(lookUp("Yes"), "Freilich");
}

TEST_F(Catalog, BindingAgainReportsTheCharsetOfTheCopyReadBefore) {
    test::writeFile(test::catalogPath("it"),
                    test::compileCatalog(test::catalogSource({{"Yes", "S\xec"}}, "ISO-8859-1")));
    const auto initAgain = [this](const char* locale) {
        m_log.take();
        MsgCatalog::initCatalog();
        MsgCatalog::init("Pontivo", "", locale);
        EXPECT_THAT(m_log.places(), Each(test::LiesInItsFunction()));
        return m_log.take();
    };
    EXPECT_EQ(lookUp("Yes"), "Ja");
    EXPECT_THAT(initAgain("it"), ElementsAre("info setCatalog: The character set is utf-8.",
                                             "info init: initialized catalog: Pontivo with locale: it"));
    EXPECT_EQ(lookUp("Yes"), "S\xec");
    EXPECT_THAT(initAgain("de"),
                ElementsAre("error setCatalog: The specified character set <ISO-8859-1> is unsupported.",
                            "error init: Error setting the translation catalog Pontivo.",
                            "info init: initialized catalog: Pontivo with locale: de"));
    EXPECT_EQ(lookUp("Yes"), "Ja");
}

TEST_F(Catalog, ArgumentsAreFilledIntoTheTranslation) {
    const auto textOf = [](MsgWithArg& source, bool translate) {
        std::string message = "stale";
        MsgCatalog::getMessage(source, message, translate);
        return message;
    };
    MsgWithArg copy{"Copy %s to %s"};
    copy.addArgument("&#8364;");
    copy.addArgument(std::string("b\0c", 3));
    EXPECT_EQ(textOf(copy, true), "b erh\xe4lt €");
    EXPECT_EQ(textOf(copy, false), "Copy € to b");

    copy.setMessage(copy.getMessage());
    copy.setMessage(copy.getMessage() + 5);
    EXPECT_EQ(textOf(copy, true), "€ to b");
    copy.setMessage(nullptr);
    EXPECT_TRUE(copy.isMessageEmpty());
    EXPECT_EQ(textOf(copy, true), "");

    MsgWithArg plain{"%d%% &#65;"};
    EXPECT_EQ(textOf(plain, true), "%d%% A");
}

TEST(MsgFormat, CutsItsResult) {
    EXPECT_EQ(MsgCatalog::msgFormat("%s of %d", "one", 2), "one of 2");
    EXPECT_EQ(MsgCatalog::msgFormat("%-3000s", "x"), "x" + std::string(2046, ' '));
    EXPECT_EQ(MsgCatalog::msgFormat(nullptr), "");
}

TEST(SupportedLanguages, TheClosestIsChosen) {
    const struct {
        std::vector<std::string> supported;
        const char* locale;
        const char* code;
        long result = 0;
    } cases[] = {
        {{"de", "fr-fr", "fr"}, "fr-ca", "fr"},
        {{"fr-ca", "fr"}, "fr-ca", "fr-ca"},
        {{"fr-CA"}, "fr-be", "fr-CA"},
        {{"de"}, "zh-hk", ""},
        {{"zh-cn"}, "zh-HK", "zh-tw"},
        {{"zh-cn"}, "zh-hant-tw", "zh-tw"},
        {{"zh-tw"}, "zh-hans-hk", "zh-cn"},
        {{"zh-tw"}, "zh-sg", "zh-cn"},
        {{"zh-hk"}, "zh-hk", "zh-hk"},
        {{"zh-hk", "zh"}, "zh-hk", "zh-tw"},
        {{"zh"}, "zh-x", "zh"},
        {{"fr"}, "fr", "", kUnexpected},
        {{}, "fr", "untouched"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.locale);
        std::string code = "untouched";
        EXPECT_EQ(MsgCatalog::GetLangCodeFromSupportedLangs(expected.supported, code, expected.locale),
                  expected.result);
        EXPECT_EQ(code, expected.code);
    }
}

TEST_F(BareCatalog, TheUsersLanguageStandsInForAnEmptyLocale) {
    std::string code;
    EXPECT_EQ(MsgCatalog::GetLangCodeFromSupportedLangs({"en", "de"}, code, ""), 0);
    EXPECT_EQ(code, "de");

    setenv("LANG", "de", 1);
    m_log.take();
    EXPECT_EQ(MsgCatalog::GetLangCodeFromSupportedLangs({"en", "de"}, code, ""), kUnexpected);
    EXPECT_EQ(code, "");
    const std::string gave = " gave 0xFE000009 (GLOBAL_ERROR_UNEXPECTED)";
    EXPECT_THAT(m_log.records(),
                testing::IsSupersetOf({"error getLangCode: CoreFoundationUtils::GetLangCode" + gave,
                                       "error GetLangCodeFromSupportedLangs: MsgCatalog::GetLangCode" + gave}));
}

} // namespace
