// Builds certificate chains and judges them against the trust anchors.
#include "SecObjects.h"

#include "BuildSettings.h"

#include <algorithm>
#include <cstdint>
#include <openssl/x509v3.h>
#include <utility>
#include <vector>

struct SecPolicyObject : CFObject {
    SecPolicyObject() : CFObject(Type::Policy) {}
};

struct SecPolicySearchObject : CFObject {
    explicit SecPolicySearchObject(bool matches) : CFObject(Type::PolicySearch), hasNext(matches) {}

    bool hasNext;
};

struct SecTrustObject : CFObject {
    SecTrustObject() : CFObject(Type::Trust) {}

    platform::CertificateStack certificates{sk_X509_new_null()};
    std::optional<time_t> date;
};

namespace {

/// OpenSSL's level of 112 bits.
constexpr int kAuthenticationLevel = 2;

/// The most certificates between a leaf and its anchor. A code-signing chain has one or two; each more that a crafted
/// chain brings is one more to check against the name constraints of every certificate above it.
constexpr int kMostIntermediates = 8;

/// The most pairs of a name and a name constraint that a chain may bring. OpenSSL checks each name of a certificate
/// against each constraint of the authorities above it, and a pair may cost microseconds, as a mail address in Unicode
/// does against a domain in punycode. A real chain brings a few names, and an authority at most some hundreds of
/// constraints.
constexpr int64_t kMostNameChecks = 32'768;

/// OpenSSL counts the last second of a validity out, where RFC 5280 counts it in; so dates are judged apart.
constexpr int kDateErrors[] = {X509_V_ERR_CERT_HAS_EXPIRED, X509_V_ERR_CERT_NOT_YET_VALID};

constexpr int kMissingAnchorErrors[] = {
    X509_V_ERR_CERT_UNTRUSTED,
    X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT,
    X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN,
    X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT,
    X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY,
    X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE,
};

/// Whether a certificate falls short of the authentication level only where nobody relies on it: an anchor's own
/// signature, which its file vouches for, and the anchors above the first, through which OpenSSL goes on where the
/// file holds an issuer of that anchor too. The anchor's key still counts.
bool isWeakOnlyAboveTheAnchor(const X509_STORE_CTX* context, int error) {
    const int depth = X509_STORE_CTX_get_error_depth(context);
    const int anchor = X509_STORE_CTX_get_num_untrusted(context);
    return (error == X509_V_ERR_CA_MD_TOO_WEAK && depth >= anchor) ||
           (error == X509_V_ERR_CA_KEY_TOO_SMALL && depth > anchor);
}

/// Goes on after a recoverable error, so that it cannot hide a fatal one. Stops at a missing anchor, which it notes in
/// the app data: nothing more could make the chain trusted, and OpenSSL would go on to check every name constraint of
/// a chain that nobody vouches for.
int continueIfRecoverable(int passed, X509_STORE_CTX* context) {
    const int error = X509_STORE_CTX_get_error(context);
    if (passed || std::ranges::count(kDateErrors, error) > 0 || isWeakOnlyAboveTheAnchor(context, error)) {
        return 1;
    }
    if (std::ranges::count(kMissingAnchorErrors, error) > 0) {
        *static_cast<bool*>(X509_STORE_CTX_get_app_data(context)) = true;
    }
    return 0;
}

/// Whether each certificate was within its validity at `when`.
bool areValidAt(CFArrayRef certificates, time_t when) {
    for (CFIndex i = 0; i < CFArrayGetCount(certificates); ++i) {
        const X509* certificate = platform::x509Of(CFArrayGetValueAtIndex(certificates, i));
        const auto start = platform::secondsOf(X509_get0_notBefore(certificate));
        const auto end = platform::secondsOf(X509_get0_notAfter(certificate));
        if (!start || !end || when < *start || when > *end) {
            return false;
        }
    }
    return true;
}

/// Up to the first anchor: the anchors above it are not the chain's.
CFRef<CFArrayRef> chainOf(const X509_STORE_CTX* context) {
    const STACK_OF(X509)* certificates = X509_STORE_CTX_get0_chain(context);
    const int count = std::min(sk_X509_num(certificates), X509_STORE_CTX_get_num_untrusted(context) + 1);
    CFRef<CFMutableArrayRef> array{CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks)};
    for (int i = 0; i < count; ++i) {
        CFArrayAppendValue(array.get(),
                           platform::makeObject<SecCertificateObject>(sk_X509_value(certificates, i)).get());
    }
    return array;
}

using Store = Owner<X509_STORE, X509_STORE_free>;

/// The trust anchors but `leaf`, which is null or one of them. Without the file the store stays empty, and no chain
/// ends in it.
Store anchorsBut(const X509* leaf, bool& holdsLeaf) {
    const Store file{X509_STORE_new()};
    Store others{X509_STORE_new()};
    if (!file || !others) {
        return {};
    }
    X509_STORE_load_file(file.get(), build_settings::kTrustAnchors);
    const STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(file.get());
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
        X509* anchor = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i));
        if (anchor && leaf && X509_cmp(anchor, leaf) == 0) {
            holdsLeaf = true;
        } else if (anchor && X509_STORE_add_cert(others.get(), anchor) != 1) {
            return {};
        }
    }
    return others;
}

platform::Chain judge(X509_STORE* anchors, X509* leaf, STACK_OF(X509) * helpers, time_t when) {
    const Owner<X509_STORE_CTX, X509_STORE_CTX_free> context{X509_STORE_CTX_new()};
    if (!anchors || !context || X509_STORE_CTX_init(context.get(), anchors, leaf, helpers) != 1) {
        return {};
    }
    // An anchor need not be a root.
    X509_STORE_CTX_set_flags(context.get(), X509_V_FLAG_PARTIAL_CHAIN);
    X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(context.get());
    // At least 112 bits of security in every link, by OpenSSL's measure: RSA keys of about 2048 bits (it rounds 1963
    // up), EC keys of 224, and no signature with MD5 or SHA-1 but the anchor's own. A chain is only as strong as its
    // weakest certificate, whatever the digest of the code signature.
    X509_VERIFY_PARAM_set_auth_level(parameters, kAuthenticationLevel);
    X509_VERIFY_PARAM_set_depth(parameters, kMostIntermediates);
    // OpenSSL still prefers issuers that are valid at that time.
    X509_STORE_CTX_set_time(context.get(), 0, when);
    X509_STORE_CTX_set_verify_cb(context.get(), continueIfRecoverable);
    bool lacksAnchor = false;
    X509_STORE_CTX_set_app_data(context.get(), &lacksAnchor);

    platform::Chain chain;
    const bool verified = X509_verify_cert(context.get()) == 1;
    chain.certificates = chainOf(context.get());
    if (lacksAnchor || (verified && (!chain.certificates || !areValidAt(chain.certificates.get(), when)))) {
        chain.verdict = kSecTrustResultRecoverableTrustFailure;
    } else if (!verified) {
        chain.verdict = kSecTrustResultFatalTrustFailure;
    } else {
        chain.verdict = kSecTrustResultUnspecified;
    }
    return chain;
}

/// The names of a certificate that constraints are checked against: its subject's entries and its alternative names.
int64_t namesOf(const X509* certificate) {
    const Owner<GENERAL_NAMES, GENERAL_NAMES_free> alternatives{
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr))};
    // A stack that is not there counts -1.
    return X509_NAME_entry_count(X509_get_subject_name(certificate)) +
           std::max(0, sk_GENERAL_NAME_num(alternatives.get()));
}

int64_t constraintsOf(const X509* certificate) {
    const Owner<NAME_CONSTRAINTS, NAME_CONSTRAINTS_free> bounds{
        static_cast<NAME_CONSTRAINTS*>(X509_get_ext_d2i(certificate, NID_name_constraints, nullptr, nullptr))};
    return bounds ? std::max(0, sk_GENERAL_SUBTREE_num(bounds->permittedSubtrees)) +
                        std::max(0, sk_GENERAL_SUBTREE_num(bounds->excludedSubtrees))
                  : 0;
}

/// At most how many pairs of a name and a constraint a chain from `leaf` through `helpers` to `anchors` checks: each
/// constraint of one certificate against each name of every other, as their order is not known yet. The anchors'
/// own names are checked against nothing.
int64_t nameChecksOf(const X509* leaf, const STACK_OF(X509) * helpers, X509_STORE* anchors) {
    std::vector<std::pair<int64_t, int64_t>> counts{{namesOf(leaf), constraintsOf(leaf)}};
    std::vector<const X509*> counted{leaf};
    const STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(anchors);
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
        if (const X509* anchor = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i))) {
            counts.emplace_back(0, constraintsOf(anchor));
            counted.push_back(anchor);
        }
    }
    // A helper may be the leaf or an anchor again.
    for (int i = 0; i < sk_X509_num(helpers); ++i) {
        const X509* helper = sk_X509_value(helpers, i);
        if (std::ranges::none_of(counted, [helper](const X509* other) { return X509_cmp(helper, other) == 0; })) {
            counts.emplace_back(namesOf(helper), constraintsOf(helper));
        }
    }
    int64_t names = 0;
    for (const auto& [own, constraints] : counts) {
        names += own;
    }
    int64_t checks = 0;
    for (const auto& [own, constraints] : counts) {
        checks += constraints * (names - own);
    }
    return checks;
}

} // namespace

platform::Chain platform::buildChain(X509* leaf, STACK_OF(X509) * helpers, time_t when) {
    bool isAnchor = false;
    const Store others = anchorsBut(leaf, isAnchor);
    if (leaf && others && nameChecksOf(leaf, helpers, others.get()) > kMostNameChecks) {
        return {.verdict = kSecTrustResultFatalTrustFailure, .certificates = {}};
    }
    Chain chain = judge(others.get(), leaf, helpers, when);
    if (!isAnchor || chain.verdict == kSecTrustResultUnspecified) {
        return chain;
    }
    // A leaf that the file holds is trusted as it stands, on its own key and dates, whatever the file or the signature
    // holds besides. Only a chain to another anchor, as above, names more certificates.
    const Store itself{X509_STORE_new()};
    return judge(itself && X509_STORE_add_cert(itself.get(), leaf) ? itself.get() : nullptr, leaf, nullptr, when);
}

OSStatus SecPolicySearchCreate(CSSM_CERT_TYPE type, const CSSM_OID* policy, const CSSM_DATA* value,
                               SecPolicySearchRef* search) {
    if (!search) {
        return errSecParam;
    }
    const bool matches = type == CSSM_CERT_X_509v3 && policy == &CSSMOID_APPLE_X509_BASIC && !value;
    *search = platform::makeObject<SecPolicySearchObject>(matches).release();
    return errSecSuccess;
}

OSStatus SecPolicySearchCopyNext(SecPolicySearchRef search, SecPolicyRef* policy) {
    if (!search || !policy) {
        return errSecParam;
    }
    if (!std::exchange(search->hasNext, false)) {
        return errSecItemNotFound;
    }
    *policy = platform::makeObject<SecPolicyObject>().release();
    return errSecSuccess;
}

OSStatus SecTrustCreateWithCertificates(CFTypeRef certificates, CFTypeRef policy, SecTrustRef* trust) {
    const auto* array =
        CFGetTypeID(certificates) == CFArrayGetTypeID() ? static_cast<CFArrayRef>(certificates) : nullptr;
    if (!array || array->values.empty() || !policy || !trust) {
        return errSecParam;
    }
    auto created = platform::makeObject<SecTrustObject>();
    for (const CFTypeRef value : array->values) {
        X509* certificate = platform::x509Of(value);
        if (!certificate || X509_add_cert(created->certificates.get(), certificate, X509_ADD_FLAG_UP_REF) != 1) {
            return errSecParam;
        }
    }
    *trust = created.release();
    return errSecSuccess;
}

OSStatus SecTrustSetVerifyDate(SecTrustRef trust, CFDateRef date) {
    // No certificate can name a date beyond these years.
    if (!trust || !date || !platform::hasFourDigitYear(date->time)) {
        return errSecParam;
    }
    trust->date = static_cast<time_t>(date->time + kCFAbsoluteTimeIntervalSince1970);
    return errSecSuccess;
}

OSStatus SecTrustEvaluate(SecTrustRef trust, SecTrustResultType* result) {
    if (!trust || !result) {
        return errSecParam;
    }
    const OpenSslErrorScope errors;
    *result = platform::buildChain(sk_X509_value(trust->certificates.get(), 0), trust->certificates.get(),
                                   trust->date.value_or(time(nullptr)))
                  .verdict;
    return errSecSuccess;
}
