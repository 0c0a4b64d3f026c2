// CoreFoundation URLs.
#include "CFObjects.h"

#include <cerrno>
#include <sys/stat.h>

struct CFURLObject : CFObject {
    enum class Kind { Text, FilePath };

    CFURLObject(Kind urlKind, CFStringRef urlSource)
        : CFObject(Type::URL), kind(urlKind), source(platform::retained(urlSource)) {}

    Kind kind;
    CFRef<CFStringRef> source;
};

namespace {

/// Whether the text keeps to the characters and escapes of RFC 3986.
bool isEscaped(std::string_view text) {
    constexpr std::string_view kAllowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                          "-._~:/?#[]@!$&'()*+,;=%";
    constexpr std::string_view kHexDigits = "0123456789ABCDEFabcdef";
    for (size_t at = 0; (at = text.find('%', at)) != text.npos; ++at) {
        const std::string_view digits = text.substr(at + 1, 2);
        if (digits.size() < 2 || digits.find_first_not_of(kHexDigits) != digits.npos) {
            return false;
        }
    }
    return text.find_first_not_of(kAllowed) == text.npos;
}

} // namespace

const char* platform::filePath(CFURLRef url) {
    return url && url->kind == CFURLObject::Kind::FilePath ? url->source->text.data() : nullptr;
}

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef text, CFURLRef base) {
    if (!text || text->text.empty() || !isEscaped(text->text) || base) {
        return nullptr;
    }
    return platform::makeObject<CFURLObject>(CFURLObject::Kind::Text, text).release();
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle, Boolean) {
    if (!path || path->text.empty()) {
        return nullptr;
    }
    return platform::makeObject<CFURLObject>(CFURLObject::Kind::FilePath, path).release();
}

CFStringRef CFURLGetString(CFURLRef url) {
    return url ? url->source.get() : nullptr;
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* out, CFIndex size) {
    return platform::filePath(url) &&
           CFStringGetCString(url->source.get(), reinterpret_cast<char*>(out), size, kCFStringEncodingUTF8);
}

Boolean CFURLResourceIsReachable(CFURLRef url, CFErrorRef* error) {
    const char* path = platform::filePath(url);
    struct stat status {};
    if (path && stat(path, &status) == 0) {
        return true;
    }
    if (error) {
        *error = CFErrorCreate(kCFAllocatorDefault, kCFErrorDomainPOSIX, path ? errno : ENOTSUP, nullptr);
    }
    return false;
}
