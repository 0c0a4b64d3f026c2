// Evaluating a certificate at a date, against the trust anchors of the build settings.
#pragma once

#include <Security/SecCertificate.h>

// Policies. There is one: the basic rules of X.509.

using SecPolicyRef = struct SecPolicyObject*;
using SecPolicySearchRef = struct SecPolicySearchObject*;

using CSSM_CERT_TYPE = UInt32;
constexpr CSSM_CERT_TYPE CSSM_CERT_X_509v3 = 3;

/// Known by its address.
struct CSSM_OID {};
inline constexpr CSSM_OID CSSMOID_APPLE_X509_BASIC;

// Trust

using SecTrustRef = struct SecTrustObject*;

/// The user has no trust settings here, so Proceed and Confirm never come.
enum SecTrustResultType : UInt32 {
    kSecTrustResultInvalid = 0,
    kSecTrustResultProceed = 1,
    kSecTrustResultConfirm = 2,
    /// The chain is sound and ends in an anchor.
    kSecTrustResultUnspecified = 4,
    /// The chain lacks an anchor, or a certificate is outside its time.
    kSecTrustResultRecoverableTrustFailure = 5,
    /// Any other flaw, such as a forged certificate.
    kSecTrustResultFatalTrustFailure = 6,
};

extern "C" {

OSStatus SecPolicySearchCreate(CSSM_CERT_TYPE type, const CSSM_OID* policy, const struct CSSM_DATA* value,
                               SecPolicySearchRef* search);
OSStatus SecPolicySearchCopyNext(SecPolicySearchRef search, SecPolicyRef* policy);

/// `certificates` is an array: the one to evaluate, then any that may help to build its chain.
OSStatus SecTrustCreateWithCertificates(CFTypeRef certificates, CFTypeRef policy, SecTrustRef* trust);
/// Without one, the evaluation is for the present.
OSStatus SecTrustSetVerifyDate(SecTrustRef trust, CFDateRef date);
OSStatus SecTrustEvaluate(SecTrustRef trust, SecTrustResultType* result);
}
