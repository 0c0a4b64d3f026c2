// CoreFoundation errors.
#include "CFObjects.h"
#include "Posix.h"

struct CFErrorObject : CFObject {
    CFErrorObject() : CFObject(Type::Error) {}

    CFRef<CFStringRef> domain;
    CFIndex code = 0;
    /// Null when the error was given none.
    CFRef<CFStringRef> description;
};

namespace {

constinit CFStringObject g_posixDomain{"NSPOSIXErrorDomain"};
constinit CFStringObject g_descriptionKey{"NSLocalizedDescription"};

} // namespace

const CFStringRef kCFErrorDomainPOSIX = &g_posixDomain;
const CFStringRef kCFErrorLocalizedDescriptionKey = &g_descriptionKey;

CFErrorRef CFErrorCreate(CFAllocatorRef, CFStringRef domain, CFIndex code, CFDictionaryRef userInfo) {
    if (!domain) {
        return nullptr;
    }
    auto error = platform::makeObject<CFErrorObject>();
    error->domain = platform::retained(domain);
    error->code = code;
    error->description =
        platform::retained(platform::asString(CFDictionaryGetValue(userInfo, kCFErrorLocalizedDescriptionKey)));
    return error.release();
}

CFStringRef CFErrorGetDomain(CFErrorRef error) {
    return error ? error->domain.get() : nullptr;
}

CFIndex CFErrorGetCode(CFErrorRef error) {
    return error ? error->code : 0;
}

CFStringRef CFErrorCopyDescription(CFErrorRef error) {
    if (!error) {
        return nullptr;
    }
    if (error->description) {
        return platform::retained(error->description.get()).release();
    }
    char systemText[128];
    if (error->domain->text == kCFErrorDomainPOSIX->text && std::in_range<int>(error->code) &&
        platform::errorText(static_cast<int>(error->code), systemText, sizeof systemText) == 0) {
        return platform::makeString(systemText).release();
    }
    return platform::makeString(std::string(error->domain->text) + " error " + std::to_string(error->code)).release();
}
