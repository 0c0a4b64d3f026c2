// Bundles, of which a Linux process knows none.
#include <CoreFoundation/CFBundle.h>

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef) {
    return nullptr;
}

CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef) {
    return nullptr;
}
