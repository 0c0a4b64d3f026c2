// URLs: of the web, made from their text, and of files, made from a path.
#pragma once

#include <CoreFoundation/CFError.h>

using CFURLRef = const struct CFURLObject*;

enum CFURLPathStyle : CFIndex { kCFURLPOSIXPathStyle = 0 };

/// Null when `text` is empty, holds a character that a URL must escape or a broken escape, or `base` is not null.
CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef text, CFURLRef base);
/// Null for an empty path. A relative one starts at the working directory.
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle, Boolean isDirectory);

/// The text or the path that the URL was made from.
CFStringRef CFURLGetString(CFURLRef url);
/// The path of a file URL. False for another URL, and when the path and its terminator do not fit.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* out, CFIndex size);

/// Whether the file exists. When not, `error`, if given, receives the reason, which the caller releases.
Boolean CFURLResourceIsReachable(CFURLRef url, CFErrorRef* error);
