// Checks the detached signatures that stand for code signatures.
#include "SecObjects.h"

#include "ReadFile.h"
#include "SourceFile.h"

#include <algorithm>
#include <climits>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/x509v3.h>
#include <span>
#include <vector>

struct SecStaticCodeObject : CFObject {
    explicit SecStaticCodeObject(const char* file) : CFObject(Type::StaticCode), path(file) {}

    std::string path;
};

namespace {

constinit CFStringObject g_certificatesKey{"certificates"};
constinit CFStringObject g_teamIdentifierKey{"teamid"};
constinit CFStringObject g_timeKey{"signing-time"};

/// The largest signature that is read. A real one holds its signer's chain, two or three certificates of one or two
/// KiB, and a few attributes: a few KiB. Far above that, this bounds what a crafted one costs to read and parse, and
/// what the name constraints of its chain cost where it does reach an anchor: each name of a certificate is checked
/// against each constraint above it, so that cost grows with the square of the size.
constexpr off_t kLargestSignature = 64 * 1024;

/// The most certificates that a signature may carry: its chain, with room for cross-certificates. OpenSSL compares
/// each with every other when it builds the chain.
constexpr int kMostCarriedCertificates = 16;

/// Ahead of every static object's constructor.
constexpr int kFirstAtLoad = 101;

/// OpenSSL frees its state in an exit handler that it enters at its first use, and handlers run latest first. Left to
/// the first signature check, that would come before the destructor that ends the thread which is checking.
__attribute__((constructor(kFirstAtLoad))) void startOpenSsl() {
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
}

using SignedData = Owner<CMS_ContentInfo, CMS_ContentInfo_free>;

SignedData parse(std::string_view der) {
    const auto* next = reinterpret_cast<const unsigned char*>(der.data());
    return SignedData{d2i_CMS_ContentInfo(nullptr, &next, std::ssize(der))};
}

const ASN1_OBJECT* identifierOf(const X509_ALGOR* algorithm) {
    const ASN1_OBJECT* identifier = nullptr;
    X509_ALGOR_get0(&identifier, nullptr, nullptr, algorithm);
    return identifier;
}

bool isStrongDigest(const X509_ALGOR* algorithm) {
    static constexpr int kStrong[] = {NID_sha256, NID_sha384, NID_sha512, NID_sha3_256, NID_sha3_384, NID_sha3_512};
    return std::ranges::count(kStrong, OBJ_obj2nid(identifierOf(algorithm))) > 0;
}

/// Narrows `rest` to the contents of its first element, which must be constructed and of that class and tag.
bool enter(std::span<const unsigned char>& rest, int tagClass, int tag) {
    const unsigned char* contents = rest.data();
    long length = 0;
    int foundTag = 0;
    int foundClass = 0;
    // Anything but a definite length is flagged in the bits beside that of construction.
    if (ASN1_get_object(&contents, &length, &foundTag, &foundClass, std::ssize(rest)) != V_ASN1_CONSTRUCTED ||
        foundTag != tag || foundClass != tagClass) {
        return false;
    }
    rest = {contents, static_cast<size_t>(length)};
    return true;
}

/// Moves `rest` past its first element.
bool skip(std::span<const unsigned char>& rest) {
    const unsigned char* contents = rest.data();
    long length = 0;
    int tag = 0;
    int tagClass = 0;
    if ((ASN1_get_object(&contents, &length, &tag, &tagClass, std::ssize(rest)) & ~V_ASN1_CONSTRUCTED) != 0) {
        return false;
    }
    rest = rest.subspan(static_cast<size_t>(contents + length - rest.data()));
    return true;
}

/// Whether the set of digests ahead of the signed data's content names the signer's, none that we do not accept, and
/// none twice. OpenSSL has no call that gives that set, so it is read from the DER form: a ContentInfo that holds a
/// SignedData.
///
/// CMS_verify reads the file through one stage for each digest of the set, stacked one on the next: a set that named
/// one digest thousands of times would take as many frames of the stack, and hash the whole file as many times.
bool namesStrongDigestsWith(const CMS_ContentInfo* signature, const X509_ALGOR* signerDigest) {
    const int length = i2d_CMS_ContentInfo(signature, nullptr);
    std::vector<unsigned char> der(static_cast<size_t>(std::max(length, 0)));
    unsigned char* end = der.data();
    if (length <= 0 || i2d_CMS_ContentInfo(signature, &end) != length) {
        return false;
    }
    std::span<const unsigned char> rest{der};
    if (!enter(rest, V_ASN1_UNIVERSAL, V_ASN1_SEQUENCE) || !skip(rest) || !enter(rest, V_ASN1_CONTEXT_SPECIFIC, 0) ||
        !enter(rest, V_ASN1_UNIVERSAL, V_ASN1_SEQUENCE) || !skip(rest) || !enter(rest, V_ASN1_UNIVERSAL, V_ASN1_SET)) {
        return false;
    }
    bool namesSigners = false;
    std::vector<int> named;
    while (!rest.empty()) {
        const unsigned char* next = rest.data();
        const Owner<X509_ALGOR, X509_ALGOR_free> algorithm{d2i_X509_ALGOR(nullptr, &next, std::ssize(rest))};
        // Parameters absent or null, a digest is the same one.
        const int digest = algorithm ? OBJ_obj2nid(identifierOf(algorithm.get())) : NID_undef;
        if (!algorithm || !isStrongDigest(algorithm.get()) || std::ranges::count(named, digest) > 0) {
            return false;
        }
        named.push_back(digest);
        namesSigners = namesSigners || OBJ_cmp(identifierOf(algorithm.get()), identifierOf(signerDigest)) == 0;
        rest = rest.subspan(static_cast<size_t>(next - rest.data()));
    }
    return namesSigners;
}

/// Weak digests fail here, before OpenSSL verifies anything. So do unknown ones, and a set of digests without the
/// signer's, as one stripped of them: the set is not signed. CMS_verify would set up no digest for the signer, and
/// lose the copy of the content that it makes.
bool usesStrongDigests(const CMS_ContentInfo* signature, CMS_SignerInfo* signer) {
    X509_ALGOR* digest = nullptr;
    CMS_SignerInfo_get0_algs(signer, nullptr, nullptr, &digest, nullptr);
    return digest && isStrongDigest(digest) && namesStrongDigestsWith(signature, digest);
}

/// A key signs the set of attributes where there is one, and else the content. So the attributes of any genuine
/// signature would pass for a signed file, under the same signature stripped of them. No executable starts as a set.
bool couldBeStripped(const CMS_SignerInfo* signer, std::string_view content) {
    return CMS_signed_get_attr_count(signer) <= 0 && content.starts_with(char{V_ASN1_CONSTRUCTED | V_ASN1_SET});
}

/// The one signer whose key signed exactly `content`, or null. Who that is, is not yet known.
CMS_SignerInfo* findSigner(CMS_ContentInfo* signature, std::string_view content) {
    if (CMS_is_detached(signature) != 1 || sk_CMS_SignerInfo_num(CMS_get0_SignerInfos(signature)) != 1 ||
        content.size() > INT_MAX) {
        return nullptr;
    }
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(signature), 0);
    if (!usesStrongDigests(signature, signer)) {
        return nullptr;
    }
    const Owner<BIO, BIO_free> input{BIO_new_mem_buf(content.data(), static_cast<int>(content.size()))};
    if (!input ||
        CMS_verify(signature, nullptr, nullptr, input.get(), nullptr, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) != 1) {
        return nullptr;
    }
    return couldBeStripped(signer, content) ? nullptr : signer;
}

bool maySignCode(X509* certificate) {
    // Without the extension, OpenSSL reports every extended usage as allowed.
    return (X509_get_extension_flags(certificate) & EXFLAG_XKUSAGE) != 0 &&
           (X509_get_extended_key_usage(certificate) & XKU_CODE_SIGN) != 0 &&
           (X509_get_key_usage(certificate) & KU_DIGITAL_SIGNATURE) != 0;
}

/// False when there is a signing time that cannot be read, which must not pass for none.
bool addSigningTime(CFDictionaryObject& information, const CMS_SignerInfo* signer) {
    X509_ATTRIBUTE* attribute =
        CMS_signed_get_attr(signer, CMS_signed_get_attr_by_NID(signer, NID_pkcs9_signingTime, -1));
    if (!attribute) {
        return true;
    }
    const ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(attribute, 0);
    const bool isTime = value && (value->type == V_ASN1_UTCTIME || value->type == V_ASN1_GENERALIZEDTIME);
    const auto seconds = platform::secondsOf(isTime ? value->value.asn1_string : nullptr);
    if (!seconds) {
        return false;
    }
    const CFAbsoluteTime time = static_cast<double>(*seconds) - kCFAbsoluteTimeIntervalSince1970;
    information.set(platform::retained(kSecCodeInfoTime), platform::makeObject<CFDateObject>(time));
    return true;
}

} // namespace

const CFStringRef kSecCodeInfoCertificates = &g_certificatesKey;
const CFStringRef kSecCodeInfoTeamIdentifier = &g_teamIdentifierKey;
const CFStringRef kSecCodeInfoTime = &g_timeKey;

CFRef<CFDictionaryRef> platform::verifyCodeSignature(std::string_view content, std::string_view signature) {
    const OpenSslErrorScope errors;
    const SignedData signedData = parse(signature);
    CMS_SignerInfo* signer = signedData ? findSigner(signedData.get(), content) : nullptr;
    if (!signer) {
        return nullptr;
    }
    X509* leaf = nullptr;
    CMS_SignerInfo_get0_algs(signer, nullptr, &leaf, nullptr, nullptr);
    const CertificateStack carried{CMS_get1_certs(signedData.get())};
    if (sk_X509_num(carried.get()) > kMostCarriedCertificates) {
        return nullptr;
    }
    // The signing time is only the signer's word, so it cannot revive a certificate that has expired.
    Chain chain = buildChain(leaf, carried.get(), time(nullptr));
    auto information = makeObject<CFDictionaryObject>();
    if (chain.verdict != kSecTrustResultUnspecified || !maySignCode(leaf) || !addSigningTime(*information, signer)) {
        return nullptr;
    }
    information->set(retained(kSecCodeInfoCertificates), std::move(chain.certificates));
    information->set(retained(kSecCodeInfoTeamIdentifier), subjectField(leaf, NID_organizationalUnitName));
    return information;
}

OSStatus SecStaticCodeCreateWithPath(CFURLRef path, SecCSFlags, SecStaticCodeRef* code) {
    const char* file = platform::filePath(path);
    if (!file || !code) {
        return errSecParam;
    }
    if (!CFURLResourceIsReachable(path, nullptr)) {
        return errSecCSStaticCodeNotFound;
    }
    *code = platform::makeObject<SecStaticCodeObject>(file).release();
    return errSecSuccess;
}

OSStatus SecStaticCodeCheckValidity(SecStaticCodeRef code, SecCSFlags flags, SecRequirementRef requirement) {
    if (requirement) {
        return errSecParam;
    }
    CFDictionaryRef information = nullptr;
    const OSStatus status = SecCodeCopySigningInformation(code, flags, &information);
    CFRelease(information);
    return status;
}

OSStatus SecCodeCopySigningInformation(SecStaticCodeRef code, SecCSFlags, CFDictionaryRef* information) {
    if (!code || !information) {
        return errSecParam;
    }
    const auto signature = platform::readRegularFile(code->path + ".sig", kLargestSignature);
    if (!signature) {
        return errSecCSUnsigned;
    }
    // Not one that the kernel makes up as it is read, which may give gigabytes or never end.
    const auto content = platform::readSourceFile(code->path.c_str());
    if (!content) {
        return errSecCSStaticCodeNotFound;
    }
    *information = platform::verifyCodeSignature(*content, *signature).release();
    return *information ? errSecSuccess : errSecCSSignatureFailed;
}
