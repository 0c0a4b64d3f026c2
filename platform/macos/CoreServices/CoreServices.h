// The part of Core Services that the library uses.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <CoreServices/LaunchServices.h>

/// A 64-bit count in two halves.
struct UnsignedWide {
    UInt32 lo;
    UInt32 hi;
};
using AbsoluteTime = UnsignedWide;
using Nanoseconds = UnsignedWide;

extern "C" {

/// The time that the system has been awake since it started.
AbsoluteTime UpTime();
Nanoseconds AbsoluteToNanoseconds(AbsoluteTime time);
}
