// The part of System Configuration that the library uses.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <sys/types.h>

using SCDynamicStoreRef = const struct SCDynamicStoreObject*;

/// The name of the user at the console, "loginwindow" while the login screen shows, or null for nobody.
/// Each argument may be null.
extern "C" CFStringRef SCDynamicStoreCopyConsoleUser(SCDynamicStoreRef store, uid_t* uid, gid_t* gid);
