// A date pattern on the first line, and after it a text, read as a time stamp and with that pattern.
#include "Fuzzing.h"

#include "CFRef.h"
#include "CoreFoundationUtils.h"

namespace {

using Utils = CoreFoundationUtils;

constexpr char kStamp[] = "09-17-24 08:35:12:125";

/// The times that the pattern writes, as seconds since 1970: fixed, so that no input's path depends on the clock. A
/// summer morning, a time before 1970, and the first and the last moment of the years that a pattern writes.
constexpr double kTimes[] = {1726554912.125, -3600.5, -62135596800, 253402300799.999};

/// Up to the first NUL; null for a text that is no UTF-8.
CFRef<CFStringRef> cfString(std::string_view text) {
    return CFRef<CFStringRef>{
        CFStringCreateWithCString(kCFAllocatorDefault, std::string(text).c_str(), kCFStringEncodingUTF8)};
}

/// Whether the pattern writes a zone. A text that names one may read in another: "xx'11'" writes +000011 in UTC, which
/// reads as 11 seconds ahead of it and writes the same there.
bool writesAZone(std::string_view pattern) {
    bool quoted = false;
    for (const char c : pattern) {
        quoted = quoted != (c == '\'');
        if (!quoted && std::string_view("zZOvVxX").find(c) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

CFRef<CFStringRef> written(CFDateFormatterRef formatter, CFDateRef date) {
    return CFRef<CFStringRef>{CFDateFormatterCreateStringWithDate(kCFAllocatorDefault, formatter, date)};
}

CFRef<CFDateRef> read(CFDateFormatterRef formatter, CFStringRef text) {
    return CFRef<CFDateRef>{CFDateFormatterCreateDateFromString(kCFAllocatorDefault, formatter, text, nullptr)};
}

/// The stamps' own path, with the clock's time in their own format, which is the same work at every time.
void compareStamps(CFStringRef text) {
    auto_cfref<CFStringRef> now;
    fuzz::require(Utils::GetCurrentTime(now, nullptr, 0) == 0, "the time has a stamp");
    CFComparisonResult order = kCFCompareLessThan;
    fuzz::require(Utils::CompareTimeStamps(now.get(), now.get(), order) == 0 && order == kCFCompareEqualTo,
                  "the time's stamp reads back");
    if (Utils::CompareTimeStamps(text, CFSTR(kStamp), order) == 0) {
        order = kCFCompareLessThan;
        fuzz::require(Utils::CompareTimeStamps(text, text, order) == 0 && order == kCFCompareEqualTo,
                      "a stamp is as old as itself");
    }
}

} // namespace

void fuzz::run(std::string_view input) {
    const std::string_view pattern = input.substr(0, input.find('\n'));
    const CFRef<CFStringRef> text = cfString(input.substr(std::min(pattern.size() + 1, input.size())));
    compareStamps(text.get());

    const CFRef<CFDateFormatterRef> formatter{
        CFDateFormatterCreate(kCFAllocatorDefault, nullptr, kCFDateFormatterNoStyle, kCFDateFormatterNoStyle)};
    require(formatter != nullptr, "a formatter can be made");
    CFDateFormatterSetFormat(formatter.get(), cfString(pattern).get());
    read(formatter.get(), text.get());
    for (const double since1970 : kTimes) {
        const CFRef<CFDateRef> date{CFDateCreate(kCFAllocatorDefault, since1970 - kCFAbsoluteTimeIntervalSince1970)};
        const auto once = written(formatter.get(), date.get());
        const auto again = once ? read(formatter.get(), once.get()) : nullptr;
        if (again && !writesAZone(pattern)) {
            const auto rewritten = written(formatter.get(), again.get());
            require(rewritten && Utils::CFStringToSTDString(rewritten.get()) == Utils::CFStringToSTDString(once.get()),
                    "a text that the pattern writes reads as a time that it writes the same way");
        }
    }
}
