// The code signatures of files. Here a signature is a detached CMS signature over the file's bytes, in "<file>.sig":
//
//     openssl cms -sign -binary -outform DER -in FILE -out FILE.sig
//             -signer leaf.pem -inkey leaf.key -certfile chain.pem
//
// It is valid when it has one signer, every digest that it names is SHA-256 or stronger, and the signer's certificate
// is made for signing code and has a chain, valid now, to a certificate in the trust-anchor file of the build settings.
// Without that file nothing is valid.
#pragma once

#include <Security/SecCertificate.h>

constexpr OSStatus errSecCSSignatureFailed = -67061;
constexpr OSStatus errSecCSUnsigned = -67062;
constexpr OSStatus errSecCSStaticCodeNotFound = -67068;

using SecStaticCodeRef = const struct SecStaticCodeObject*;
/// There are no requirement objects; pass null.
using SecRequirementRef = struct SecRequirementObject*;

/// None changes anything here: the network is never used, and all information is always given.
using SecCSFlags = UInt32;
constexpr SecCSFlags kSecCSDefaultFlags = 0;
constexpr SecCSFlags kSecCSInternalInformation = 1;
constexpr SecCSFlags kSecCSSigningInformation = 2;
constexpr SecCSFlags kSecCSRequirementInformation = 4;
constexpr SecCSFlags kSecCSNoNetworkAccess = 0x20000000;

extern "C" {

// The keys of the signing information

/// An array of the verified chain, from the leaf to its anchor, without the signature's other certificates.
extern const CFStringRef kSecCodeInfoCertificates;
/// A string, the leaf's organisational unit; may be missing.
extern const CFStringRef kSecCodeInfoTeamIdentifier;
/// A date, the signed signing time; may be missing.
extern const CFStringRef kSecCodeInfoTime;

/// Fails when there is no file at `path`.
OSStatus SecStaticCodeCreateWithPath(CFURLRef path, SecCSFlags, SecStaticCodeRef* code);
OSStatus SecStaticCodeCheckValidity(SecStaticCodeRef code, SecCSFlags, SecRequirementRef requirement);
/// Fails unless the signature is valid.
OSStatus SecCodeCopySigningInformation(SecStaticCodeRef code, SecCSFlags, CFDictionaryRef* information);
}
