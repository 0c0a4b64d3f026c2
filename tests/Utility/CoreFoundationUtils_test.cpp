#include "CoreFoundationUtils.h"

#include "AppLogCapture.h"
#include "CFValues.h"
#include "Sandbox.h"

#include <chrono>
#include <climits>
#include <cstring>
#include <sys/stat.h>

namespace {

using Utils = CoreFoundationUtils;
using test::cfData;
using test::cfString;
using test::contents;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr long kBadParameter = 0xFE000002;
constexpr long kAllocationFailed = 0xFE000004;
constexpr long kUnexpected = 0xFE000009;

class CFUtils : public test::Sandboxed {
protected:
    test::AppLogCapture log;
};
using CFUtilsAsRoot = CFUtils;

template <typename Reference, typename Result, typename Value>
Result thereAndBack(Value value) {
    Reference object = nullptr;
    EXPECT_EQ(Utils::ConvertNativeTypeToCFType(value, object), 0);
    const auto_cfref owner{object};
    Result result{};
    EXPECT_EQ(Utils::ConvertCFTypeToNativeType(object, result), 0);
    return result;
}

TEST(AutoCfRef, EveryHolderOwnsOneCount) {
    auto_cfref first{cfString("first").release()};
    const auto_cfref<CFStringRef>& same = first;
    first = same;
    EXPECT_EQ(first.get()->references, 1);
    {
        auto_cfref second{cfString("replaced").release()};
        second = first;
        EXPECT_EQ(first.get()->references, 2);
    }
    EXPECT_EQ(first.get()->references, 1);
    EXPECT_EQ(contents(first.get()), "first");
}

TEST_F(CFUtils, ValuesSurviveTheirConversions) {
    using Bytes = std::vector<unsigned char>;
    EXPECT_EQ((thereAndBack<CFStringRef, std::string>(std::string("100%s größer"))), "100%s größer");
    EXPECT_EQ((thereAndBack<CFNumberRef, unsigned int>(UINT_MAX)), UINT_MAX);
    EXPECT_EQ((thereAndBack<CFNumberRef, unsigned long>(ULONG_MAX - 1)), ULONG_MAX - 1);
    EXPECT_EQ((thereAndBack<CFDataRef, Bytes>(Bytes{0, 255, 0})), (Bytes{0, 255, 0}));
    EXPECT_EQ((thereAndBack<CFDataRef, int>(0x01020304)), 0x01020304);
    const sockaddr address{.sa_family = AF_INET, .sa_data = "thirteen char"};
    const auto storage = thereAndBack<CFDataRef, sockaddr_storage>(address);
    EXPECT_EQ(std::memcmp(&storage, &address, sizeof address), 0);
    EXPECT_THAT(log.records(), IsEmpty());
}

TEST_F(CFUtils, OnlyConvertedStringsMustFitTheBuffer) {
    std::string out = "old";
    EXPECT_EQ(Utils::CFStringToSTDString(CFSTR("äö"), out, 4), kUnexpected);
    EXPECT_EQ(out, "");
    EXPECT_EQ(Utils::CFStringToSTDString(CFSTR("äö"), out, 0), kUnexpected);
    EXPECT_EQ(Utils::CFStringToSTDString(CFSTR("äö"), out, 5), 0);
    EXPECT_EQ(Utils::CFStringToSTDString(CFSTR("plain"), out, 1), 0);
    EXPECT_EQ(out, "plain");
    EXPECT_EQ(Utils::CFStringToSTDString(nullptr, out, 1), 0);
    EXPECT_EQ(out, "");
}

TEST_F(CFUtils, UnfitValuesAreRefused) {
    CFNumberRef large = nullptr;
    ASSERT_EQ(Utils::UnsignedLongToCFNumber(1UL << 40, large), 0);
    const auto_cfref owner{large};
    unsigned int number = 7;
    EXPECT_EQ(Utils::CFNumberToUnsignedInt(large, number), kUnexpected);
    EXPECT_EQ(number, 0U);
    EXPECT_EQ(Utils::CFNumberToUnsignedInt(nullptr, number), kBadParameter);

    sockaddr_storage address{};
    int socket = 7;
    std::vector<unsigned char> bytes{1};
    CFDataRef data = nullptr;
    CFStringRef string = nullptr;
    EXPECT_EQ(Utils::CFDataToSockaddr(cfData(std::string(128, 'x')).get(), address), 0);
    EXPECT_EQ(Utils::CFDataToSockaddr(cfData(std::string(129, 'x')).get(), address), kBadParameter);
    EXPECT_EQ(Utils::CFDataToSocket(cfData("123").get(), socket), kBadParameter);
    EXPECT_EQ(Utils::CFDataToSocket(cfData("12345").get(), socket), kBadParameter);
    EXPECT_EQ(socket, 7);
    EXPECT_EQ(Utils::CFDataToVector(nullptr, bytes), kBadParameter);
    EXPECT_EQ(Utils::CFDataToVector(cfData("").get(), bytes), 0);
    EXPECT_EQ(Utils::VectorToCFData(bytes, data), kBadParameter);
    EXPECT_EQ(Utils::STDStringToCFString("\xFF", string), kUnexpected);
    EXPECT_THAT(log.records(),
                ElementsAre("error CFNumberToUnsignedInt: CFNumberGetValue failed",
                            "error CFNumberToUnsignedInt: CFNumberRef is NULL",
                            "error CFDataToSockaddr: Data is not of the appropriate size",
                            "error CFDataToSocket: Data is not of the appropriate size",
                            "error CFDataToSocket: Data is not of the appropriate size",
                            "error CFDataToVector: CFDataRef is NULL", "error VectorToCFData: Data is empty",
                            "error STDStringToCFString: Failed to create CFString"));
}

TEST_F(CFUtils, ArrayKeepsTheStringsBeforeABadOne) {
    auto_cfref<CFMutableArrayRef> array;
    EXPECT_EQ(Utils::CFArrayCreateWithSTDStringList({"x"}, array), 0);
    EXPECT_EQ(Utils::CFArrayCreateWithSTDStringList({"a", "ö", "\xFF", "d"}, array), kAllocationFailed);
    EXPECT_EQ(Utils::CFArrayCreateWithSTDStringList({}, array), kBadParameter);
    EXPECT_EQ(CFArrayGetCount(array.get()), 2);
    EXPECT_EQ(contents(CFArrayGetValueAtIndex(array.get(), 1)), "ö");
}

TEST_F(CFUtils, ErrorTextHasDomainCodeAndDescription) {
    const auto info = test::cfDictionary(kCFErrorLocalizedDescriptionKey, CFSTR("It broke."));
    const auto_cfref error{CFErrorCreate(kCFAllocatorDefault, CFSTR("Ours"), -22, info.get())};
    EXPECT_EQ(Utils::CFErrorToString(error.get()),
              "Error occurred. Domain: Ours Code: 0xffffffffffffffea Description: It broke.");
    EXPECT_EQ(Utils::CFErrorToString(nullptr), "");
}

TEST_F(CFUtils, TimeStampsCompareByTimeNotByText) {
    CFComparisonResult order = kCFCompareEqualTo;
    EXPECT_EQ(Utils::CompareTimeStamps(CFSTR("12-31-23 23:59:59:999"), CFSTR("01-01-24 00:00:00:000"), order), 0);
    EXPECT_EQ(order, kCFCompareLessThan);
    EXPECT_EQ(Utils::CompareTimeStamps(CFSTR("01-01-24 00:00:00:001"), CFSTR("01-01-24 00:00:00:000"), order), 0);
    EXPECT_EQ(Utils::CompareTimeStamps(CFSTR("01-01-24 00:00:00:000"), CFSTR("noon"), order), kAllocationFailed);
    EXPECT_EQ(Utils::CompareTimeStamps(nullptr, nullptr, order), kAllocationFailed);
    EXPECT_EQ(order, kCFCompareGreaterThan);

    auto_cfref<CFStringRef> now;
    auto_cfref<CFStringRef> yesterday;
    ASSERT_EQ(Utils::GetCurrentTime(now, nullptr, 0), 0);
    ASSERT_EQ(Utils::GetCurrentTime(yesterday, nullptr, -86400), 0);
    EXPECT_EQ(Utils::CompareTimeStamps(yesterday.get(), now.get(), order), 0);
    EXPECT_EQ(order, kCFCompareLessThan);

    const std::string before = test::shell("date +%F");
    ASSERT_EQ(Utils::GetCurrentTime(now, CFSTR("yyyy-MM-dd\n"), 0), 0);
    EXPECT_THAT(contents(now.get()), testing::AnyOf(before, test::shell("date +%F")));
}

TEST_F(CFUtils, AStampOfAnyLengthIsRefusedAtOnce) {
    // 35 fraction digits once divided by zero; a long field took time by the square of its length.
    const std::string texts[] = {
        "01-01-24 00:00:00:" + std::string(35, '0'),
        std::string(1'000'000, '1') + "-01-24 00:00:00:000",
        "01-01-24 00:00:00:" + std::string(1'000'000, '0'),
    };
    CFComparisonResult order = kCFCompareGreaterThan;
    for (const std::string& text : texts) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Utils::CompareTimeStamps(cfString(text).get(), CFSTR("01-01-24 00:00:00:000"), order),
                  kAllocationFailed);
        EXPECT_EQ(Utils::CompareTimeStamps(CFSTR("01-01-24 00:00:00:000"), cfString(text).get(), order),
                  kAllocationFailed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250)) << text.size();
    }
    EXPECT_EQ(order, kCFCompareGreaterThan);
}

TEST_F(CFUtils, TimeStampsAreInLocalTimeAlsoUnderAZoneRule) {
    // libc knows the rule, ICU does not; ICU reads the zone once, at the first stamp.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const auto local = [](const std::string& when) {
        std::string text = test::shell("date -d '" + when + "' +'%m-%d-%y %H:%M:%S:000'");
        text.pop_back();
        return text;
    };
    const std::string before = local("now").substr(0, 14);
    auto_cfref<CFStringRef> now;
    ASSERT_EQ(Utils::GetCurrentTime(now, nullptr, 0), 0);
    EXPECT_THAT(contents(now.get()).substr(0, 14), testing::AnyOf(before, local("now").substr(0, 14)));

    CFComparisonResult order = kCFCompareEqualTo;
    ASSERT_EQ(Utils::CompareTimeStamps(cfString(local("-1 minute")).get(), now.get(), order), 0);
    EXPECT_EQ(order, kCFCompareLessThan);
    ASSERT_EQ(Utils::CompareTimeStamps(cfString(local("+1 minute")).get(), now.get(), order), 0);
    EXPECT_EQ(order, kCFCompareGreaterThan);
}

TEST_F(CFUtils, CurrentTimeTakesEveryPatternLetter) {
    setenv("TZ", "UTC", 1);
    const auto date = [] { return test::shell("LC_ALL=C date -d '+1 hour' +'%a %p %-I %Z M%m %Y'"); };
    const std::string before = date();
    auto_cfref<CFStringRef> text;
    ASSERT_EQ(Utils::GetCurrentTime(text, CFSTR("EEE a h z MMM y\n"), 3600), 0);
    EXPECT_THAT(contents(text.get()), testing::AnyOf(before, date()));
}

TEST_F(CFUtils, LanguageComesFromTheEnvironment) {
    std::string code;
    auto_cfref<CFStringRef> preferred;
    unsetenv("LANGUAGE");
    setenv("LC_ALL", "pt_BR.UTF-8", 1);
    EXPECT_EQ(Utils::GetLangCode(code), 0);
    EXPECT_EQ(code, "pt-br");
    EXPECT_EQ(Utils::GetPreferredLanguage(preferred), 0);
    EXPECT_EQ(contents(preferred.get()), "pt-BR");
    setenv("LANGUAGE", ":fr_CA:fr", 1);
    EXPECT_EQ(Utils::GetPreferredLanguage(preferred), 0);
    EXPECT_EQ(contents(preferred.get()), "fr-CA");

    setenv("LC_ALL", "de_", 1);
    EXPECT_EQ(Utils::GetLangCode(code), 0);
    EXPECT_EQ(code, "de");
    for (const char* incomplete : {"de", "_AT"}) {
        setenv("LC_ALL", incomplete, 1);
        EXPECT_EQ(Utils::GetLangCode(code), kUnexpected);
        EXPECT_EQ(code, "");
    }
    EXPECT_THAT(log.records(), ElementsAre("error GetLangCode: CFLocaleGetValue(kCFLocaleCountryCode) returned NULL",
                                           "error GetLangCode: Could not get the locale information"));
}

TEST_F(CFUtils, ServerAddressFieldSetsOnlyThePartsItHas) {
    const std::tuple<const char*, long, const char*> cases[] = {
        {"ipsec://A:B@C", 0, "C|A|B"},
        {"x ipsec://A:B:b@C@D", 0, "C@D|A|B:b"},
        {"ipsec://A@C:500", 0, "C:500|A|-"},
        {"ipsec://C:500", 0, "C:500|-|-"},
        {"ipsec://", 0, "|-|-"},
        {"https://C", kUnexpected, "-|-|-"},
    };
    for (const auto& [field, code, parts] : cases) {
        std::string server = "-", user = "-", password = "-";
        EXPECT_EQ(Utils::ParseIPCUConfigurationServerAddressField(cfString(field).get(), server, user, password), code);
        EXPECT_EQ(server + '|' + user + '|' + password, parts);
    }
}

TEST_F(CFUtils, MissingFileIsAnAnswerNotAFailure) {
    bool exists = false;
    test::writeFile("a 100% file", "");
    EXPECT_EQ(Utils::FileExistsAtPath("a 100% file", exists), 0);
    EXPECT_TRUE(exists);
    EXPECT_EQ(Utils::FileExistsAtPath(std::filesystem::absolute("missing"), exists), 0);
    EXPECT_FALSE(exists);
    EXPECT_EQ(Utils::FileExistsAtPath("", exists), kBadParameter);
    EXPECT_EQ(Utils::FileExistsAtPath("\xFF", exists), kUnexpected);
    EXPECT_THAT(log.records(),
                ElementsAre("info FileExistsAtPath: CFURLResourceIsReachable error:Error occurred. Domain: "
                            "NSPOSIXErrorDomain Code: 0x2 Description: No such file or directory",
                            "error FileExistsAtPath: CFStringCreateWithCString returned NULL."));
}

TEST_F(CFUtils, OnlyAFileWithADictionaryIsParsed) {
    test::writeFile("array", "<plist><array/></plist>");
    test::writeFile("damaged", "<plist><dict><key>n</key>\n<integer>one</integer></dict></plist>");
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    CFDictionaryRef dictionary = nullptr;
    for (const char* path : {"array", "damaged", "missing", "pipe"}) {
        EXPECT_EQ(Utils::ParseFileToDict(path, dictionary), kUnexpected) << path;
    }
    EXPECT_EQ(Utils::ParseFileToDict("", dictionary), kBadParameter);
    EXPECT_EQ(dictionary, nullptr);
    const std::string prefix = "error ParseFileToDict: ";
    EXPECT_THAT(log.records(),
                ElementsAre(prefix + "Unexpect plist type.", prefix + "CFPropertyListCreateFromXMLData returned NULL.",
                            prefix + "CFPropertyListCreateFromXMLData returned with error: Invalid <integer> on line 2",
                            prefix + "CFURLCreateDataAndPropertiesFromResource returned with error code: -12",
                            prefix + "CFURLCreateDataAndPropertiesFromResource returned with error code: -15"));
}

TEST_F(CFUtilsAsRoot, WrittenDictionarySurvivesAFullDisk) {
    test::mountSmallDisk("disk", 64);
    const std::string list = std::filesystem::absolute("disk/list");
    const auto write = [&](CFTypeRef value) {
        return Utils::WriteDictionaryToFile(list, test::cfDictionary(CFSTR("key"), value).get());
    };
    EXPECT_EQ(write(CFSTR("value")), 0);
    EXPECT_EQ(write(cfData(std::string(100'000, 'x')).get()), kUnexpected);
    EXPECT_EQ(write(CFSTR("\a")), kUnexpected);
    EXPECT_EQ(write(nullptr), kBadParameter);
    EXPECT_THAT(log.records(),
                ElementsAre("error WriteDictionaryToFile: CFURLWriteDataAndPropertiesToResource returned with error "
                            "code: -10",
                            "error WriteDictionaryToFile: CFPropertyListCreateXMLData returned NULL."));

    CFDictionaryRef dictionary = nullptr;
    ASSERT_EQ(Utils::ParseFileToDict(list, dictionary), 0);
    const auto_cfref owner{dictionary};
    EXPECT_EQ(contents(CFDictionaryGetValue(dictionary, CFSTR("key"))), "value");
}

} // namespace
