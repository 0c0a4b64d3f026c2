// Application bundles. A Linux process has none.
#pragma once

#include <CoreFoundation/CFURL.h>

using CFBundleRef = struct CFBundleObject*;

/// Null when the process knows no such bundle.
CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier);
CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle);
