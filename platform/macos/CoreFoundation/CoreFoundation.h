// The part of CoreFoundation that the library uses.
//
// A call with Create or Copy in its name returns a reference that the caller releases, or null on failure.
// A call with Get in its name returns one that lives as long as the object it was taken from.
#pragma once

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>
