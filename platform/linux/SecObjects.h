// What the Security calls share: certificates and their chains, on OpenSSL.
#pragma once

#include "CFObjects.h"
#include "OpenSslErrorScope.h"

#include <Security/Security.h>
#include <openssl/x509.h>
#include <optional>

struct SecCertificateObject : CFObject {
    /// Takes a reference of its own.
    explicit SecCertificateObject(X509* certificate) : CFObject(Type::Certificate), x509(certificate) {
        X509_up_ref(certificate);
    }

    Owner<X509, X509_free> x509;
};

namespace platform {

inline void freeCertificates(STACK_OF(X509) * certificates) {
    sk_X509_pop_free(certificates, X509_free);
}
using CertificateStack = Owner<STACK_OF(X509), freeCertificates>;

/// Null when `object` is null or no certificate.
X509* x509Of(CFTypeRef object);

/// The first field of that kind in the certificate's subject. Null when there is none, or it is no text.
CFRef<CFStringRef> subjectField(const X509* certificate, int nid);

std::optional<time_t> secondsOf(const ASN1_TIME* time);

struct Chain {
    SecTrustResultType verdict = kSecTrustResultInvalid;
    /// From the leaf to the first anchor, or as far as it could be built.
    CFRef<CFArrayRef> certificates;
};

/// Builds and judges the chain from `leaf` to a trust anchor, at OpenSSL's authentication level 2. `helpers`, which may
/// be null, are not trusted. A leaf that the anchor file holds passes on its own key and dates, and is then the whole
/// chain, unless it also has a chain to another anchor. Where the names of the certificates against the name
/// constraints of the others and of the anchors make more than 32,768 pairs, no chain is built: the verdict is fatal.
Chain buildChain(X509* leaf, STACK_OF(X509) * helpers, time_t when);

/// The signing information of `content`; null unless the DER bytes `signature` are a valid code signature of it, which
/// carries at most 16 certificates. The `.sig` files that hold them are read only up to 64 KiB.
CFRef<CFDictionaryRef> verifyCodeSignature(std::string_view content, std::string_view signature);

} // namespace platform
