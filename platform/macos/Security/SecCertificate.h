// X.509 certificates.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <MacTypes.h>

constexpr OSStatus errSecSuccess = noErr;
constexpr OSStatus errSecParam = paramErr;
constexpr OSStatus errSecItemNotFound = -25300;

using SecCertificateRef = struct SecCertificateObject*;

extern "C" {

/// Null unless `der` is exactly one certificate.
SecCertificateRef SecCertificateCreateWithData(CFAllocatorRef, CFDataRef der);
/// Fails when the subject has no common name that is a text.
OSStatus SecCertificateCopyCommonName(SecCertificateRef certificate, CFStringRef* name);
}
