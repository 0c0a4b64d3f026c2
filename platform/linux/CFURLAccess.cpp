// Whole files, read and written through their URLs.
#include "CFObjects.h"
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
    // A pipe would block the open, and a device might never end.
    const UniqueFd file{open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    struct stat status {};
    if (!file || fstat(file.get(), &status) != 0) {
        return fail(errorCode, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return fail(errorCode, EINVAL);
    }
    std::string bytes;
    char block[BUFSIZ];
    while (const ssize_t count = read(file.get(), block, sizeof block)) {
        if (count > 0) {
            bytes.append(block, static_cast<size_t>(count));
        } else if (errno != EINTR) {
            return fail(errorCode, errno);
        }
    }
    *data = platform::makeData(std::move(bytes)).release();
    return true;
}

Boolean CFURLWriteDataAndPropertiesToResource(CFURLRef url, CFDataRef data, CFDictionaryRef, SInt32* errorCode) {
    const char* path = platform::filePath(url);
    if (!path || !data) {
        return fail(errorCode, EINVAL);
    }
    return platform::replaceFile(path, data->bytes) == platform::ReplaceResult::Done || fail(errorCode, errno);
}
