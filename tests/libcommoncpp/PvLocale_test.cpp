#include "PvLocale.h"

#include "LogCapture.h"
#include "Sandbox.h"

namespace {

using testing::Contains;
using testing::ElementsAre;

using PvLocale = test::Sandboxed;

TEST_F(PvLocale, CodeComesFromTheFirstVariableThatIsSet) {
    const struct {
        const char *all, *messages, *lang, *code;
        const char* error = nullptr;
    } cases[] = {
        {"", "", "de_AT.UTF-8", "de-at"},
        {"", "fr_BE@euro", "de_AT", "fr-be"},
        {"fil_PH", "fr_BE", "de_AT", "fil-ph"},
        {"", "", "", "en-us"},
        {"C.UTF-8", "", "de_AT", "en-us"},
        {"POSIX", "", "", "en-us"},
        {"de_", "", "", "de"},
        {"eo.UTF-8", "", "", "", "CFLocaleGetValue(kCFLocaleCountryCode) returned NULL"},
        {"\xFF_AT", "", "", "", "CFLocaleGetValue(kCFLocaleLanguageCode) returned NULL"},
        {"_AT", "", "", "", "Could not get the locale information"},
    };
    test::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.all) + "|" + c.messages + "|" + c.lang);
        setenv("LC_ALL", c.all, 1);
        setenv("LC_MESSAGES", c.messages, 1);
        setenv("LANG", c.lang, 1);
        std::string code = "stale";
        getLangCode(code);
        EXPECT_EQ(code, c.code);
        if (c.error) {
            EXPECT_THAT(log.take(), ElementsAre(std::string("error getLangCode: ") + c.error));
        }
    }
}

TEST_F(PvLocale, ConsoleUsersCodeNeedsThatUsersId) {
    setenv("LANG", "de_AT", 1);
    EXPECT_EQ(getLoggedInUserLocale(), "");

    test::logInAtConsole(1000);
    EXPECT_EQ(getLoggedInUserLocale(), "de-at");

    test::logInAtConsole(0);
    test::LogCapture log;
    EXPECT_EQ(getLoggedInUserLocale(), "");
    EXPECT_THAT(log.take(), Contains(testing::StartsWith(
                                "error getLoggedInUserLocale: Failed to set the effective user ID to 0: ")));
}

TEST_F(PvLocale, SettingsAreKeptAndLogged) {
    test::LogCapture log;
    EXPECT_FALSE(IsBypassDefaultLocalizationEnabled());
    EnableBypassDefaultLocalization();
    SetPVLocale("de-at");
    EXPECT_TRUE(IsBypassDefaultLocalizationEnabled());
    EXPECT_EQ(GetPVLocale(), "de-at");
    EXPECT_THAT(log.take(), ElementsAre("info EnableBypassDefaultLocalization: BypassDefaultLocalization is Enabled",
                                        "info SetPVLocale: Locale is set to de-at."));
}

} // namespace
