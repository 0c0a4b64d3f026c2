// Opening URLs. The application for every URL is `xdg-open`, which knows the user's choice of browser.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <MacTypes.h>
#include <climits>

/// Names a file.
struct FSRef {
    char path[PATH_MAX];
};

using LSRolesMask = UInt32;
constexpr LSRolesMask kLSRolesAll = 0xFFFFFFFF;

using LSLaunchFlags = UInt32;
constexpr LSLaunchFlags kLSLaunchDefaults = 1;

constexpr OSStatus kLSUnknownErr = -10810;
constexpr OSStatus kLSApplicationNotFoundErr = -10814;

struct LSApplicationParameters {
    CFIndex version;
    LSLaunchFlags flags;
    const FSRef* application;
};

extern "C" {

/// Searches the absolute folders of PATH. `applicationUrl` must be null.
OSStatus LSGetApplicationForURL(CFURLRef url, LSRolesMask, FSRef* application, CFURLRef* applicationUrl);

/// Starts the application once for each URL, which is its one argument, and does not wait for it. It is no child of
/// the caller and has none of the caller's descriptors. There are no events and no process numbers here.
OSStatus LSOpenURLsWithRole(CFArrayRef urls, LSRolesMask, const struct AEKeyDesc* event,
                            const LSApplicationParameters* parameters, struct ProcessSerialNumber* processes,
                            CFIndex processCount);
}
