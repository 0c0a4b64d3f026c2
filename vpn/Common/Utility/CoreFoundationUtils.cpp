// The bridge between CoreFoundation objects and plain values.
#include "CoreFoundationUtils.h"

#include "AppLog.h"

#include <algorithm>
#include <locale>
#include <sstream>

// The helpers that log take the operation that their records belong to, and the line that called them.
namespace {

constexpr unsigned int kDefaultBufferSize = 1024;

long fail(const LogSite& site, const char* reason, long code = GLOBAL_ERROR_UNEXPECTED) {
    APP_LOG_AT(site, Error, "%s", reason);
    return code;
}

template <typename Integer>
long readNumber(const LogSite& site, CFNumberRef number, CFNumberType type, Integer& out) {
    out = 0;
    if (!number) {
        return fail(site, "CFNumberRef is NULL", GLOBAL_ERROR_BAD_PARAMETER);
    }
    Integer value = 0;
    if (!CFNumberGetValue(number, type, &value)) {
        return fail(site, "CFNumberGetValue failed");
    }
    out = value;
    return 0;
}

/// Copies all of `data`, which must have from `minSize` to `maxSize` bytes.
long readBytes(const LogSite& site, CFDataRef data, void* out, size_t minSize, size_t maxSize) {
    if (!data) {
        return fail(site, "CFDataRef is NULL", GLOBAL_ERROR_BAD_PARAMETER);
    }
    const auto size = static_cast<size_t>(CFDataGetLength(data));
    if (size < minSize || size > maxSize) {
        return fail(site, "Data is not of the appropriate size", GLOBAL_ERROR_BAD_PARAMETER);
    }
    std::copy_n(CFDataGetBytePtr(data), size, static_cast<UInt8*>(out));
    return 0;
}

long createNumber(const LogSite& site, CFNumberType type, const void* value, CFNumberRef& out) {
    out = CFNumberCreate(kCFAllocatorDefault, type, value);
    return out ? 0 : fail(site, "Failed to create CFNumber");
}

long createData(const LogSite& site, const void* bytes, size_t size, CFDataRef& out) {
    out = CFDataCreate(kCFAllocatorDefault, static_cast<const UInt8*>(bytes), static_cast<CFIndex>(size));
    return out ? 0 : fail(site, "Failed to create CFData");
}

auto_cfref<CFStringRef> createString(const std::string& text) {
    return auto_cfref{CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8)};
}

auto_cfref<CFURLRef> createFileUrl(const LogSite& site, const std::string& path) {
    constexpr Boolean kIsDirectory = false;
    const auto_cfref string = createString(path);
    if (!string) {
        fail(site, "CFStringCreateWithCString returned NULL.");
        return {};
    }
    auto_cfref url{
        CFURLCreateWithFileSystemPath(kCFAllocatorDefault, string.get(), kCFURLPOSIXPathStyle, kIsDirectory)};
    if (!url) {
        fail(site, "CFURLCreateWithFileSystemPath returned NULL.");
    }
    return url;
}

/// A null `format` is that of time stamps.
auto_cfref<CFDateFormatterRef> createFormatter(CFStringRef format) {
    auto_cfref formatter{
        CFDateFormatterCreate(kCFAllocatorDefault, nullptr, kCFDateFormatterNoStyle, kCFDateFormatterNoStyle)};
    if (formatter) {
        CFDateFormatterSetFormat(formatter.get(), format ? format : CFSTR("MM-dd-yy HH:mm:ss:SSS"));
    }
    return formatter;
}

auto_cfref<CFDateRef> parseTimeStamp(CFDateFormatterRef formatter, CFStringRef text) {
    if (!formatter || !text) {
        return {};
    }
    return auto_cfref{CFDateFormatterCreateDateFromString(kCFAllocatorDefault, formatter, text, nullptr)};
}

auto_cfref<CFPropertyListRef> parsePropertyList(const LogSite& site, CFDataRef xml) {
    CFStringRef reason = nullptr;
    auto_cfref list{CFPropertyListCreateFromXMLData(kCFAllocatorDefault, xml, kCFPropertyListImmutable, &reason)};
    const auto_cfref reasonOwner{reason};
    if (!list) {
        fail(site, "CFPropertyListCreateFromXMLData returned NULL.");
    }
    if (reason) {
        APP_LOG_AT(site, Error, "CFPropertyListCreateFromXMLData returned with error: %s",
                   CoreFoundationUtils::CFStringToSTDString(reason).c_str());
        return {};
    }
    return list;
}

} // namespace

long CoreFoundationUtils::CFStringToSTDString(CFStringRef string, std::string& out, unsigned int bufferSize) {
    out.clear();
    if (!string) {
        return 0;
    }
    if (const char* text = CFStringGetCStringPtr(string, kCFStringEncodingUTF8)) {
        out = text;
        return 0;
    }
    std::vector<char> buffer(bufferSize);
    if (buffer.empty() || !CFStringGetCString(string, buffer.data(), bufferSize, kCFStringEncodingUTF8)) {
        return GLOBAL_ERROR_UNEXPECTED;
    }
    out = buffer.data();
    return 0;
}

std::string CoreFoundationUtils::CFStringToSTDString(CFStringRef string) {
    std::string text;
    CFStringToSTDString(string, text, kDefaultBufferSize);
    return text;
}

long CoreFoundationUtils::CFNumberToUnsignedInt(CFNumberRef number, unsigned int& out) {
    return readNumber(__func__, number, kCFNumberIntType, out);
}

long CoreFoundationUtils::CFNumberToUnsignedLong(CFNumberRef number, unsigned long& out) {
    return readNumber(__func__, number, kCFNumberLongType, out);
}

long CoreFoundationUtils::CFDataToVector(CFDataRef data, std::vector<unsigned char>& out) {
    if (data) {
        out.resize(static_cast<size_t>(CFDataGetLength(data)));
    }
    return readBytes(__func__, data, out.data(), 0, out.size());
}

long CoreFoundationUtils::CFDataToSockaddr(CFDataRef data, sockaddr_storage& out) {
    return readBytes(__func__, data, &out, 0, sizeof out);
}

long CoreFoundationUtils::CFDataToSocket(CFDataRef data, int& out) {
    return readBytes(__func__, data, &out, sizeof out, sizeof out);
}

long CoreFoundationUtils::ConvertCFTypeToNativeType(CFStringRef string, std::string& out) {
    return CFStringToSTDString(string, out, kDefaultBufferSize);
}

long CoreFoundationUtils::ConvertCFTypeToNativeType(CFNumberRef number, unsigned int& out) {
    return CFNumberToUnsignedInt(number, out);
}

long CoreFoundationUtils::ConvertCFTypeToNativeType(CFNumberRef number, unsigned long& out) {
    return CFNumberToUnsignedLong(number, out);
}

long CoreFoundationUtils::ConvertCFTypeToNativeType(CFDataRef data, std::vector<unsigned char>& out) {
    return CFDataToVector(data, out);
}

long CoreFoundationUtils::ConvertCFTypeToNativeType(CFDataRef data, sockaddr_storage& out) {
    return CFDataToSockaddr(data, out);
}

long CoreFoundationUtils::ConvertCFTypeToNativeType(CFDataRef data, int& out) {
    return CFDataToSocket(data, out);
}

// NOLINTBEGIN(performance-unnecessary-value-param): the suite's components link against these signatures.

long CoreFoundationUtils::STDStringToCFString(std::string text, CFStringRef& out) {
    out = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%s"), text.c_str());
    return out ? 0 : fail(__func__, "Failed to create CFString");
}

long CoreFoundationUtils::UnsignedIntToCFNumber(unsigned int value, CFNumberRef& out) {
    return createNumber(__func__, kCFNumberIntType, &value, out);
}

long CoreFoundationUtils::UnsignedLongToCFNumber(unsigned long value, CFNumberRef& out) {
    return createNumber(__func__, kCFNumberLongType, &value, out);
}

long CoreFoundationUtils::VectorToCFData(std::vector<unsigned char> bytes, CFDataRef& out) {
    if (bytes.empty()) {
        return fail(__func__, "Data is empty", GLOBAL_ERROR_BAD_PARAMETER);
    }
    return createData(__func__, bytes.data(), bytes.size(), out);
}

long CoreFoundationUtils::SockaddrToCFData(sockaddr address, CFDataRef& out) {
    return createData(__func__, &address, sizeof address, out);
}

long CoreFoundationUtils::SocketToCFData(int socket, CFDataRef& out) {
    return createData(__func__, &socket, sizeof socket, out);
}

long CoreFoundationUtils::ConvertNativeTypeToCFType(std::string text, CFStringRef& out) {
    return STDStringToCFString(std::move(text), out);
}

long CoreFoundationUtils::ConvertNativeTypeToCFType(unsigned int value, CFNumberRef& out) {
    return UnsignedIntToCFNumber(value, out);
}

long CoreFoundationUtils::ConvertNativeTypeToCFType(unsigned long value, CFNumberRef& out) {
    return UnsignedLongToCFNumber(value, out);
}

long CoreFoundationUtils::ConvertNativeTypeToCFType(std::vector<unsigned char> bytes, CFDataRef& out) {
    return VectorToCFData(std::move(bytes), out);
}

long CoreFoundationUtils::ConvertNativeTypeToCFType(sockaddr address, CFDataRef& out) {
    return SockaddrToCFData(address, out);
}

long CoreFoundationUtils::ConvertNativeTypeToCFType(int socket, CFDataRef& out) {
    return SocketToCFData(socket, out);
}

std::string CoreFoundationUtils::CFErrorToString(CFErrorRef error) {
    if (!error) {
        return {};
    }
    const auto_cfref description{CFErrorCopyDescription(error)};
    std::ostringstream text;
    // The host's locale might group the digits.
    text.imbue(std::locale::classic());
    text << "Error occurred. Domain: " << CFStringToSTDString(CFErrorGetDomain(error)) << " Code: 0x" << std::hex
         << CFErrorGetCode(error) << " Description: " << CFStringToSTDString(description.get());
    return text.str();
}

long CoreFoundationUtils::GetCurrentTime(auto_cfref<CFStringRef>& out, CFStringRef format, int offsetSeconds) {
    const auto_cfref date{CFDateCreate(kCFAllocatorDefault, CFAbsoluteTimeGetCurrent() + offsetSeconds)};
    const auto_cfref formatter = createFormatter(format);
    if (!date || !formatter) {
        return GLOBAL_ERROR_MEMALLOC_FAILED;
    }
    out = auto_cfref{CFDateFormatterCreateStringWithDate(kCFAllocatorDefault, formatter.get(), date.get())};
    return out ? 0 : GLOBAL_ERROR_MEMALLOC_FAILED;
}

long CoreFoundationUtils::CompareTimeStamps(CFStringRef first, CFStringRef second, CFComparisonResult& out) {
    const auto_cfref formatter = createFormatter(nullptr);
    const auto_cfref firstDate = parseTimeStamp(formatter.get(), first);
    const auto_cfref secondDate = parseTimeStamp(formatter.get(), second);
    if (!firstDate || !secondDate) {
        return GLOBAL_ERROR_MEMALLOC_FAILED;
    }
    out = CFDateCompare(firstDate.get(), secondDate.get(), nullptr);
    return 0;
}

long CoreFoundationUtils::CFArrayCreateWithSTDStringList(const std::list<std::string>& strings,
                                                         auto_cfref<CFMutableArrayRef>& out) {
    if (strings.empty()) {
        return GLOBAL_ERROR_BAD_PARAMETER;
    }
    out = auto_cfref{CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks)};
    if (!out) {
        return GLOBAL_ERROR_MEMALLOC_FAILED;
    }
    for (const std::string& text : strings) {
        const auto_cfref string = createString(text);
        if (!string) {
            return GLOBAL_ERROR_MEMALLOC_FAILED;
        }
        CFArrayAppendValue(out.get(), string.get());
    }
    return 0;
}

long CoreFoundationUtils::GetLangCode(std::string& out) {
    out.clear();
    const auto_cfref locale{CFLocaleCopyCurrent()};
    if (!locale) {
        return fail(__func__, "CFLocaleCopyCurrent returned NULL");
    }
    const auto* language = static_cast<CFStringRef>(CFLocaleGetValue(locale.get(), kCFLocaleLanguageCode));
    if (!language) {
        return fail(__func__, "CFLocaleGetValue(kCFLocaleLanguageCode) returned NULL");
    }
    const auto* country = static_cast<CFStringRef>(CFLocaleGetValue(locale.get(), kCFLocaleCountryCode));
    if (!country) {
        return fail(__func__, "CFLocaleGetValue(kCFLocaleCountryCode) returned NULL");
    }
    out = CFStringToSTDString(language);
    if (out.empty()) {
        return fail(__func__, "Could not get the locale information");
    }
    if (CFStringGetLength(country) > 0) {
        out += '-' + CFStringToSTDString(country);
    }
    // Not by the host's locale: in a Turkish one the lower case of "I" is no "i".
    std::ranges::transform(out, out.begin(), [](char letter) { return std::tolower(letter, std::locale::classic()); });
    return 0;
}

long CoreFoundationUtils::GetPreferredLanguage(auto_cfref<CFStringRef>& out) {
    const auto_cfref languages{CFLocaleCopyPreferredLanguages()};
    if (!languages) {
        return fail(__func__, "CFLocaleCopyPreferredLanguages() returned NULL");
    }
    if (CFArrayGetCount(languages.get()) == 0) {
        return fail(__func__, "PreferredLanguages array is empty");
    }
    const auto* first = static_cast<CFStringRef>(CFArrayGetValueAtIndex(languages.get(), 0));
    if (!first) {
        return fail(__func__, "CFArrayGetValueAtIndex returned NULL");
    }
    out = auto_cfref{CFStringCreateCopy(kCFAllocatorDefault, first)};
    return 0;
}

long CoreFoundationUtils::ParseIPCUConfigurationServerAddressField(CFStringRef field, std::string& server,
                                                                   std::string& user, std::string& password) {
    constexpr std::string_view kScheme = "ipsec://";
    std::string text;
    if (const long result = CFStringToSTDString(field, text, kDefaultBufferSize)) {
        return result;
    }
    const size_t scheme = text.find(kScheme);
    if (scheme == text.npos) {
        return GLOBAL_ERROR_UNEXPECTED;
    }
    std::string_view rest = std::string_view(text).substr(scheme + kScheme.size());
    if (const size_t at = rest.find('@'); at != rest.npos) {
        const std::string_view credentials = rest.substr(0, at);
        const size_t colon = credentials.find(':');
        user = credentials.substr(0, colon);
        if (colon != credentials.npos) {
            password = credentials.substr(colon + 1);
        }
        rest.remove_prefix(at + 1);
    }
    server = rest;
    return 0;
}

long CoreFoundationUtils::FileExistsAtPath(std::string path, bool& exists) {
    if (path.empty()) {
        return GLOBAL_ERROR_BAD_PARAMETER;
    }
    const auto_cfref url = createFileUrl(__func__, path);
    if (!url) {
        return GLOBAL_ERROR_UNEXPECTED;
    }
    CFErrorRef error = nullptr;
    exists = CFURLResourceIsReachable(url.get(), &error);
    if (const auto_cfref errorOwner{error}) {
        APP_LOG_INFO("CFURLResourceIsReachable error:%s", CFErrorToString(error).c_str());
    }
    return 0;
}

long CoreFoundationUtils::ParseFileToDict(std::string path, CFDictionaryRef& out) {
    if (path.empty()) {
        return GLOBAL_ERROR_BAD_PARAMETER;
    }
    const auto_cfref url = createFileUrl(__func__, path);
    if (!url) {
        return GLOBAL_ERROR_UNEXPECTED;
    }
    CFDataRef xml = nullptr;
    SInt32 error = 0;
    const bool read =
        CFURLCreateDataAndPropertiesFromResource(kCFAllocatorDefault, url.get(), &xml, nullptr, nullptr, &error);
    const auto_cfref xmlOwner{xml};
    if (!read) {
        APP_LOG_ERROR("CFURLCreateDataAndPropertiesFromResource returned with error code: %d", error);
        return GLOBAL_ERROR_UNEXPECTED;
    }
    if (!xml) {
        APP_LOG_WARN("Could not get data from plist file.");
        return GLOBAL_ERROR_UNEXPECTED;
    }
    const auto_cfref list = parsePropertyList(__func__, xml);
    if (!list) {
        return GLOBAL_ERROR_UNEXPECTED;
    }
    if (CFGetTypeID(list.get()) != CFDictionaryGetTypeID()) {
        return fail(__func__, "Unexpect plist type.");
    }
    out = static_cast<CFDictionaryRef>(CFRetain(list.get()));
    return 0;
}

// NOLINTEND(performance-unnecessary-value-param)

long CoreFoundationUtils::WriteDictionaryToFile(const std::string& path, CFDictionaryRef dictionary) {
    if (path.empty() || !dictionary) {
        return GLOBAL_ERROR_BAD_PARAMETER;
    }
    const auto_cfref url = createFileUrl(__func__, path);
    if (!url) {
        return GLOBAL_ERROR_UNEXPECTED;
    }
    const auto_cfref xml{CFPropertyListCreateXMLData(kCFAllocatorDefault, dictionary)};
    if (!xml) {
        return fail(__func__, "CFPropertyListCreateXMLData returned NULL.");
    }
    SInt32 error = 0;
    if (!CFURLWriteDataAndPropertiesToResource(url.get(), xml.get(), nullptr, &error)) {
        APP_LOG_ERROR("CFURLWriteDataAndPropertiesToResource returned with error code: %d", error);
        return GLOBAL_ERROR_UNEXPECTED;
    }
    return 0;
}
