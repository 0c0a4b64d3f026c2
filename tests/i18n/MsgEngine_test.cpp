/*
 * Looks up the one word "Yes" in small catalogs written to a scratch folder, to pin down how a
 * colon-separated locale list is searched and how long a loaded catalog keeps answering. The
 * fixture installs German and French catalogs, binds the domain "app" to their folder and makes it
 * current. The engine holds a loaded catalog between calls, so tests that change the files or the
 * list go through yesAfresh, which unmaps the domain first, while yes shows what is still
 * remembered.
 */
#include "MsgEngine.h"

#include "Catalog.h"
#include "Sandbox.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class MsgEngine : public test::Sandboxed {
protected:
    void prepare() override {
        install("de", "Ja");
        install("fr", "Oui");
        msgBindTextDomain("app", folder().c_str());
        msgTextDomain("app");
    }

    /// The catalogs' folder, which a binding takes only as an absolute path.
    static std::string folder() { return test::scratchFolder() / "l10n"; }
    static fs::path pathOf(const char* locale) { return test::catalogPath(locale, folder(), "app"); }
    static void install(const char* locale, const char* yes) { test::installCatalog(pathOf(locale), {{"Yes", yes}}); }

    static std::string yes(const std::string& locales) { return msgTranslateMessages("Yes", locales.c_str()); }
    static std::string yesAfresh(const std::string& locales) {
        msgUnmapDomain("app");
        return yes(locales);
    }

    static size_t mappedCatalogs() {
        // Zero means that no catalog is held as a file mapping.
        return std::ranges::count_if(test::lines(test::readFile("/proc/self/maps")),
                                     [](const std::string& line) { return line.ends_with("/app.mo"); });
    }
};

TEST_F(MsgEngine, SearchesTheLocaleListInOrder) {
    install("fr-ca", "Ouais");
    // An answer of "never" would show that the search opened a catalog for C. In "C:fr" it has to
    // end at C with the key itself, without reaching French.
    install("C", "never");
    // The whole list is tried before a region is dropped, and the first non-empty entry alone gets
    // that second chance: "fr-be:de" finds German, ":fr-be:it" falls back to French, "it:fr-be"
    // finds nothing. The last two rows set the length limit: 1021 colons and "fr" make 1023
    // characters, which still work, and 1024 do not.
    const std::pair<std::string, const char*> cases[] = {
        {"fr:de", "Oui"},
        {"it:de", "Ja"},
        {"::fr:", "Oui"},
        {"it", "Yes"},
        {"", "Yes"},
        {"C:fr", "Yes"},
        {"it:POSIX:fr", "Yes"},
        {"fr-ca", "Ouais"},
        {"fr-be", "Oui"},
        {":fr-be:it", "Oui"},
        {"fr-be:de", "Ja"},
        {"it:fr-be", "Yes"},
        {"../l10n/fr:de", "Ja"},
        {std::string(1021, ':') + "fr", "Oui"},
        {std::string(1022, ':') + "fr", "Yes"},
    };
    for (const auto& [locales, expected] : cases) {
        EXPECT_EQ(yesAfresh(locales), expected) << locales;
    }
    EXPECT_STREQ(msgTranslateMessages("Yes", nullptr), "Yes");
}

TEST_F(MsgEngine, PassesOverFilesThatItCannotUse) {
    const size_t descriptors = test::openDescriptors();
    const fs::path french = pathOf("fr");
    // At 1 MiB, padded with zero bytes, the catalog is still read. One byte more, a cut to 40
    // bytes or an empty file makes the search go on to the next locale.
    fs::resize_file(french, 1048576);
    EXPECT_EQ(yesAfresh("fr:de"), "Oui");

    for (const size_t size : {1048577, 40, 0}) {
        fs::resize_file(french, size);
        EXPECT_EQ(yesAfresh("fr:de"), "Ja") << size;
        EXPECT_EQ(yesAfresh("fr"), "Yes") << size;
    }
    fs::remove(french);
    // Opening a pipe that has no writer normally blocks a reader, so this lookup also has to
    // return at all.
    ASSERT_EQ(mkfifo(french.c_str(), 0600), 0);
    EXPECT_EQ(yesAfresh("fr:de"), "Ja");

    EXPECT_EQ(test::openDescriptors(), descriptors);
}

TEST_F(MsgEngine, ACatalogOverwrittenInPlaceAnswersAsItWasRead) {
    EXPECT_EQ(yes("fr"), "Oui");
    // Reading a mapped page beyond the new end of a truncated file raises SIGBUS, so the content
    // has to be held in memory of its own.
    EXPECT_EQ(mappedCatalogs(), 0U);
    // The first step of a copy over it.
    fs::resize_file(pathOf("fr"), 0);
    EXPECT_EQ(yes("fr"), "Oui");
    test::writeFile(pathOf("fr"), test::compileCatalog(test::catalogSource({{"Yes", "Ouais"}})));
    EXPECT_EQ(yes("fr"), "Oui");
    EXPECT_EQ(yesAfresh("fr"), "Ouais");
}

TEST_F(MsgEngine, ALoadedCatalogStaysUntilItIsReleasedOrBoundAgain) {
    EXPECT_EQ(yes("fr"), "Oui");
    // The French catalog, once loaded, answers for "de" too, whereas "it", which has no catalog,
    // gets the key back.
    EXPECT_EQ(yes("de"), "Oui");
    EXPECT_EQ(yes("it"), "Yes");
    EXPECT_EQ(yesAfresh("de"), "Ja");
    fs::remove(pathOf("de"));
    EXPECT_EQ(yes("de"), "Ja");

    const std::string other = test::scratchFolder() / "other";
    test::installCatalog(test::catalogPath("de", other, "app"), {{"Yes", "Jawohl"}});
    // Binding the domain again drops the loaded catalog: the new folder has no French one, and its
    // German one answers differently.
    msgBindTextDomain("app", other.c_str());
    EXPECT_STREQ(msgCurrentCharset(), "UTF-8");
    EXPECT_EQ(yes("fr"), "Yes");
    EXPECT_EQ(yes("de"), "Jawohl");

    msgUnbindAll();
    EXPECT_STREQ(msgCurrentCharset(), "");
    EXPECT_EQ(yes("de"), "Yes");
}

TEST_F(MsgEngine, RefusesBadBindings) {
    // With the slash this is 1024 characters. A binding refuses it as domain and as folder, while
    // msgTextDomain below cuts it to 1023.
    const std::string tooLong = "/" + std::string(1023, 'x');
    const std::string folder = MsgEngine::folder();
    const char* const kFolder = folder.c_str();
    const char* const refused[][2] = {
        {nullptr, kFolder}, {"", kFolder},    {tooLong.c_str(), kFolder},
        {"app", "l10n"},    {"app", nullptr}, {"app", tooLong.c_str()},
    };
    for (const auto& [domain, directory] : refused) {
        EXPECT_EQ(msgBindTextDomain(domain, directory), nullptr);
    }
    EXPECT_EQ(yes("de"), "Ja");

    // The binding is accepted, yet the lookup does not follow the name to the catalog of "app" in
    // the same folder.
    EXPECT_STREQ(msgBindTextDomain("./app", kFolder), "./app");
    EXPECT_STREQ(msgTranslate("./app", "Yes", nullptr, 1, kMsgMessages, "de"), "Yes");

    EXPECT_STREQ(msgTextDomain(nullptr), "app");
    EXPECT_EQ(msgTextDomain(tooLong.c_str()), tooLong.substr(0, 1023));
    EXPECT_STREQ(msgTextDomain(""), "messages");
    EXPECT_EQ(yes("de"), "Yes");
}

TEST_F(MsgEngine, TheCountChoosesTheKeyAndTheCategoryTheFolder) {
    test::installCatalog("l10n/it/LC_TIME/app.mo", {{"day", "giorno"}, {"days", "giorni"}});
    EXPECT_STREQ(msgTranslate("app", "day", "days", 1, 5, "it"), "giorno");
    EXPECT_STREQ(msgTranslate("app", "day", "days", 0, 5, "it"), "giorni");
    EXPECT_EQ(msgTranslate("app", "day", nullptr, 2, 5, "it"), nullptr);
    for (const int category : {0, 6, 7}) {
        EXPECT_STREQ(msgTranslate("app", "day", "days", 2, category, "it"), "days") << category;
    }
}

} // namespace
