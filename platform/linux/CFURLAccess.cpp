// Whole files, read and written through their URLs.
#include "CFObjects.h"
#include "ReadFile.h"
#include "ReplaceFile.h"

namespace {

/// Reports an error number as a URL error, and gives the result of a failed call.
bool fail(SInt32* errorCode, int error) {
    constexpr std::pair<int, CFURLError> kCodes[] = {
        {ENOENT, kCFURLResourceNotFoundError},
        {EACCES, kCFURLResourceAccessViolationError},
        {EINVAL, kCFURLImproperArgumentsError},
    };
    if (errorCode) {
        const auto* known = std::ranges::find(kCodes, error, &std::pair<int, CFURLError>::first);
        *errorCode = known == std::end(kCodes) ? kCFURLUnknownError : known->second;
    }
    return false;
}

} // namespace

Boolean CFURLCreateDataAndPropertiesFromResource(CFAllocatorRef, CFURLRef url, CFDataRef* data, CFDictionaryRef*,
                                                 CFArrayRef, SInt32* errorCode) {
    const char* path = platform::filePath(url);
    if (!path || !data) {
        return fail(errorCode, EINVAL);
    }
    std::optional<std::string> bytes = platform::readRegularFile(path);
    if (!bytes) {
        return fail(errorCode, errno);
    }
    *data = platform::makeData(std::move(*bytes)).release();
    return true;
}

Boolean CFURLWriteDataAndPropertiesToResource(CFURLRef url, CFDataRef data, CFDictionaryRef, SInt32* errorCode) {
    const char* path = platform::filePath(url);
    if (!path || !data) {
        return fail(errorCode, EINVAL);
    }
    return platform::replaceFile(path, data->bytes) == platform::ReplaceResult::Done || fail(errorCode, errno);
}
