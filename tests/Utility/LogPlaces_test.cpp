// Every record of the utilities names the operation that failed and a line inside it, also where a helper logs for it.
#include "AppLog.h"
#include "CFValues.h"
#include "CoreFoundationUtils.h"
#include "Sandbox.h"
#include "sysutils.h"

#include <functional>
#include <mutex>
#include <sys/stat.h>

namespace {

using Utils = CoreFoundationUtils;
using test::cfData;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

struct Place {
    std::string function;
    std::string file;
    size_t line = 0;
};

/// The back end of the frame: keeps where each record says it comes from.
class PlaceLog : public ILogger {
public:
    explicit PlaceLog(std::vector<Place>& places) : m_places(places) {}

    uint32_t Log(Logging::Severity, const char* text, const char*, Logging::MessageID,
                 Logging::DebugImportance) override {
        // Every record of these operations opens with "Function: %s\nFile: %s\nLine: %d\n".
        std::string_view rest = text;
        const auto field = [&](std::string_view name) {
            rest.remove_prefix(std::min(rest.find(name), rest.size()));
            rest.remove_prefix(std::min(name.size(), rest.size()));
            const std::string value{rest.substr(0, rest.find('\n'))};
            rest.remove_prefix(std::min(value.size(), rest.size()));
            return value;
        };
        Place place{.function = field("Function: "), .file = field("File: ")};
        place.line = std::stoul(field("Line: "));
        m_places.push_back(std::move(place));
        return 0;
    }

private:
    std::vector<Place>& m_places;
};

/// The first line of the definition that holds the named line: the nearest line before it that starts in the first
/// column and is not a brace, a comment or a directive.
std::string definitionAround(const Place& place) {
    // The build names the sources relative to the checkout.
    const std::vector<std::string> source =
        test::lines(test::readFile(std::filesystem::path(VEXA_SOURCE_DIR) / place.file));
    for (size_t at = std::min(place.line, source.size()); at-- > 0;) {
        const std::string& text = source[at];
        if (!text.empty() && !std::isspace(static_cast<unsigned char>(text[0])) && !text.starts_with('}') &&
            !text.starts_with("//") && !text.starts_with('#')) {
            return text;
        }
    }
    return {};
}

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

    std::vector<Place> m_places;
    long m_result = 0;
    CAppLog m_frame{m_result, "test", new PlaceLog(m_places)};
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
        m_places.clear();
        fail();
        std::vector<std::string> functions;
        for (const Place& place : m_places) {
            functions.push_back(place.function);
            EXPECT_THAT(definitionAround(place), HasSubstr(place.function + "("))
                << place.function << " at " << place.file << ":" << place.line;
        }
        EXPECT_THAT(functions, Contains(operation));
    }
}

} // namespace
