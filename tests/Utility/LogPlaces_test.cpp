// Every record of the utilities names the operation that failed and a line inside it, also where a helper logs for it.
#include "AppLogCapture.h"
#include "CFValues.h"
#include "CoreFoundationUtils.h"
#include "Sandbox.h"
#include "sysutils.h"

#include <functional>
#include <sys/stat.h>

namespace {

using Utils = CoreFoundationUtils;
using test::cfData;
using testing::Contains;
using testing::Each;
using testing::Field;

class LogPlaces : public test::Sandboxed {
protected:
    void prepare() override {
        test::writeFile("plain", "a\n");
        test::writeFile("locked/file", "a\n");
        chmod("locked/file", 0444);
        chmod("locked", 0555);
        test::writeFile("array.plist", "<plist version=\"1.0\"><array/></plist>");
        test::writeFile("broken.plist", "<plist");
    }

    test::AppLogCapture m_log;
};

TEST_F(LogPlaces, RecordsNameTheLineOfTheOperationThatFailed) {
    const std::string badPath = "\xFF";
    unsigned number = 0;
    int socket = 0;
    std::vector<unsigned char> bytes;
    sockaddr_storage address{};
    CFDictionaryRef dictionary = nullptr;
    CFDataRef data = nullptr;
    bool exists = false;
    std::vector<std::string> lines;
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"CFNumberToUnsignedInt", [&] { Utils::CFNumberToUnsignedInt(nullptr, number); }},
        {"CFDataToVector", [&] { Utils::CFDataToVector(nullptr, bytes); }},
        {"CFDataToSockaddr", [&] { Utils::CFDataToSockaddr(nullptr, address); }},
        {"CFDataToSocket", [&] { Utils::CFDataToSocket(cfData("abc").get(), socket); }},
        {"VectorToCFData", [&] { Utils::VectorToCFData({}, data); }},
        {"FileExistsAtPath", [&] { Utils::FileExistsAtPath(badPath, exists); }},
        {"ParseFileToDict", [&] { Utils::ParseFileToDict(badPath, dictionary); }},
        {"ParseFileToDict", [&] { Utils::ParseFileToDict("broken.plist", dictionary); }},
        {"ParseFileToDict", [&] { Utils::ParseFileToDict("array.plist", dictionary); }},
        {"WriteDictionaryToFile",
         [&] { Utils::WriteDictionaryToFile(badPath, test::cfDictionary(CFSTR("k"), CFSTR("v")).get()); }},
        {"fileExists", [] { fileExists("plain/x"); }},
        {"directoryExists", [] { directoryExists("plain/x"); }},
        {"fileIsReadable", [] { fileIsReadable("plain/x"); }},
        {"ReadTextFile", [&] { SysUtils::ReadTextFile("missing", lines); }},
        {"ReadTextFile", [&] { SysUtils::ReadTextFile(".", lines); }},
        {"SeachFileForMatchingLine", [] { SysUtils::SeachFileForMatchingLine(".", "a"); }},
        {"FileHasOnlyWhiteSpace", [] { SysUtils::FileHasOnlyWhiteSpace("missing"); }},
        {"insertIntoFilePrePostMatchingLine", [] { SysUtils::InsertIntoFileBeforeMatchingLine(".", "b", "a"); }},
        {"insertIntoFilePrePostMatchingLine",
         [] { SysUtils::InsertIntoFileAfterMatchingLine("locked/file", "b", "a"); }},
        {"RemoveFromFileMatchingLine", [] { SysUtils::RemoveFromFileMatchingLine("locked/file", "a"); }},
    };
    for (const auto& [operation, fail] : failures) {
        m_log.take();
        fail();
        const std::vector<test::LogPlace> places = m_log.places();
        EXPECT_THAT(places, Each(test::LiesInItsFunction()));
        EXPECT_THAT(places, Contains(Field(&test::LogPlace::function, std::string(operation))));
    }
}

} // namespace
