// The part of the Security framework that the library uses. Its objects are released with `CFRelease`.
#pragma once

#include <Security/SecCertificate.h>
#include <Security/SecCode.h>
#include <Security/SecTrust.h>
