// The owner of one reference to a CoreFoundation object.
#pragma once

#include "Owner.h"

#include <CoreFoundation/CoreFoundation.h>
#include <type_traits>

/// Holds the result of a Create or Copy call: `CFRef<CFStringRef> name{CFStringCreateCopy(...)}`.
template <typename Reference>
using CFRef = Owner<std::remove_pointer_t<Reference>, CFRelease>;
