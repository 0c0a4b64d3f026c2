// The bridge between CoreFoundation objects and plain values.
#pragma once

#include "Export.h"
#include "auto_cfref.h"

#include <list>
#include <string>
#include <sys/socket.h>
#include <vector>

/// A `long` result is 0 or a `GLOBAL_ERROR_` code. After a failure the out arguments are untouched, unless the
/// operation says otherwise. Text is UTF-8.
/// [any thread]
class VEXA_API CoreFoundationUtils {
public:
    /// A null string is an empty one. A string that needs converting must fit `bufferSize` with its terminator.
    /// `out` is empty after a failure.
    static long CFStringToSTDString(CFStringRef string, std::string& out, unsigned int bufferSize);
    /// With a buffer of 1024 bytes; empty after a failure.
    static std::string CFStringToSTDString(CFStringRef string);
    /// `out` is 0 after a failure.
    static long CFNumberToUnsignedInt(CFNumberRef number, unsigned int& out);
    static long CFNumberToUnsignedLong(CFNumberRef number, unsigned long& out);
    static long CFDataToVector(CFDataRef data, std::vector<unsigned char>& out);
    /// Fills the start of `out` and leaves the rest alone.
    static long CFDataToSockaddr(CFDataRef data, sockaddr_storage& out);
    /// The data must have exactly the size of a descriptor.
    static long CFDataToSocket(CFDataRef data, int& out);

    /// The conversions above under one name, for templates.
    static long ConvertCFTypeToNativeType(CFStringRef string, std::string& out);
    static long ConvertCFTypeToNativeType(CFNumberRef number, unsigned int& out);
    static long ConvertCFTypeToNativeType(CFNumberRef number, unsigned long& out);
    static long ConvertCFTypeToNativeType(CFDataRef data, std::vector<unsigned char>& out);
    static long ConvertCFTypeToNativeType(CFDataRef data, sockaddr_storage& out);
    static long ConvertCFTypeToNativeType(CFDataRef data, int& out);

    /// In these `out` receives a new object, which the caller releases, or null when it cannot be made.
    static long STDStringToCFString(std::string text, CFStringRef& out);
    static long UnsignedIntToCFNumber(unsigned int value, CFNumberRef& out);
    static long UnsignedLongToCFNumber(unsigned long value, CFNumberRef& out);
    /// Refuses an empty vector.
    static long VectorToCFData(std::vector<unsigned char> bytes, CFDataRef& out);
    static long SockaddrToCFData(sockaddr address, CFDataRef& out);
    static long SocketToCFData(int socket, CFDataRef& out);

    /// The conversions above under one name, for templates.
    static long ConvertNativeTypeToCFType(std::string text, CFStringRef& out);
    static long ConvertNativeTypeToCFType(unsigned int value, CFNumberRef& out);
    static long ConvertNativeTypeToCFType(unsigned long value, CFNumberRef& out);
    static long ConvertNativeTypeToCFType(std::vector<unsigned char> bytes, CFDataRef& out);
    static long ConvertNativeTypeToCFType(sockaddr address, CFDataRef& out);
    static long ConvertNativeTypeToCFType(int socket, CFDataRef& out);

    /// Domain, code and description in one line; empty for null.
    static std::string CFErrorToString(CFErrorRef error);

    /// The local time `offsetSeconds` from now. A null `format` is that of time stamps, "MM-dd-yy HH:mm:ss:SSS".
    /// A format that gives no text empties `out`.
    static long GetCurrentTime(auto_cfref<CFStringRef>& out, CFStringRef format, int offsetSeconds);
    /// Less than when `first` is the earlier time stamp. Fails for a text in any other format.
    static long CompareTimeStamps(CFStringRef first, CFStringRef second, CFComparisonResult& out);

    /// Refuses an empty list. When a string cannot be converted, `out` holds those before it.
    static long CFArrayCreateWithSTDStringList(const std::list<std::string>& strings,
                                               auto_cfref<CFMutableArrayRef>& out);

    /// The current locale as "pt-br". Fails, with `out` empty, for a locale without a country.
    static long GetLangCode(std::string& out);
    static long GetPreferredLanguage(auto_cfref<CFStringRef>& out);

    /// Splits "ipsec://user:password@server". The outs of the parts that are missing stay untouched.
    static long ParseIPCUConfigurationServerAddressField(CFStringRef field, std::string& server, std::string& user,
                                                         std::string& password);

    /// A file that cannot be reached is no failure: `exists` is false then.
    static long FileExistsAtPath(std::string path, bool& exists);
    /// Reads an XML property list whose root is a dictionary. The caller releases `out`.
    static long ParseFileToDict(std::string path, CFDictionaryRef& out);
    /// Creates or replaces the file with an XML property list.
    static long WriteDictionaryToFile(const std::string& path, CFDictionaryRef dictionary);
};
