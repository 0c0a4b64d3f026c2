// Checks code signatures and certificates with the Security framework.
#include "wk_file_verify.h"

#include "BuildSettings.h"
#include "CFRef.h"
#include "SourceFile.h"
#include "wk_build_date.h"
#include "wk_log.h"
#include "wk_string.h"

#include <climits>
#include <span>

namespace {

constexpr size_t kTeamIdentifierSize = 32;
constexpr size_t kCommonNameSize = 200;

CFMutableArrayRef g_intermediates = nullptr;

/// The result of a call that gives a status and hands out a new reference through its last argument; null on failure.
template <typename Reference, typename Call, typename... Arguments>
CFRef<Reference> obtain(Call call, Arguments... arguments) {
    Reference reference = nullptr;
    return CFRef<Reference>{call(arguments..., &reference) == 0 ? reference : nullptr};
}

CFMutableArrayRef newCertificateArray() {
    return CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
}

bool toText(CFStringRef string, std::span<char> out) {
    return string && CFStringGetCString(string, out.data(), std::ssize(out), kCFStringEncodingMacRoman);
}

CFRef<CFDateRef> makeDate(time_t time) {
    constexpr int kTmYearBase = 1900;
    tm utc{};
    if (!gmtime_r(&time, &utc) || utc.tm_year > INT_MAX - kTmYearBase) {
        return nullptr;
    }
    const CFGregorianDate date{.year = utc.tm_year + kTmYearBase,
                               .month = static_cast<SInt8>(utc.tm_mon + 1),
                               .day = static_cast<SInt8>(utc.tm_mday),
                               .hour = static_cast<SInt8>(utc.tm_hour),
                               .minute = static_cast<SInt8>(utc.tm_min),
                               .second = static_cast<double>(utc.tm_sec)};
    if (!CFGregorianDateIsValid(date, kCFGregorianAllUnits)) {
        return nullptr;
    }
    return CFRef<CFDateRef>{CFDateCreate(kCFAllocatorDefault, CFGregorianDateGetAbsoluteTime(date, nullptr))};
}

CFRef<SecPolicyRef> findBasicPolicy() {
    const auto search =
        obtain<SecPolicySearchRef>(SecPolicySearchCreate, CSSM_CERT_X_509v3, &CSSMOID_APPLE_X509_BASIC, nullptr);
    return search ? obtain<SecPolicyRef>(SecPolicySearchCopyNext, search.get()) : nullptr;
}

/// A copy that an evaluation may add to.
CFRef<CFMutableArrayRef> copyCertificates(CFArrayRef certificates) {
    CFRef<CFMutableArrayRef> copy{newCertificateArray()};
    for (CFIndex i = 0; copy && i < CFArrayGetCount(certificates); ++i) {
        CFArrayAppendValue(copy.get(), CFArrayGetValueAtIndex(certificates, i));
    }
    return copy;
}

/// `chain` is the verified chain that holds `certificate`, from which it is judged again at the build date.
bool check_timestamp(const char* path, SecCertificateRef certificate, CFArrayRef chain, uint64_t killDate) {
    // Read and not mapped: a mapped file that someone shortens would crash the host.
    const auto file = platform::readSourceFile(path);
    const auto buildDate = file ? readBuildDate(*file) : std::nullopt;
    if (!buildDate) {
        WK_LOG_ERROR("unable to get timestamp out of file (%s)", path);
        return false;
    }
    if (*buildDate < killDate) {
        WK_LOG_ERROR("timestamp verification failed, past killdate. (%s)", path);
        return false;
    }
    const CFRef<CFMutableArrayRef> intermediates = copyCertificates(chain);
    return intermediates && std::in_range<time_t>(*buildDate) &&
           evaluate_cert_at_date(certificate, static_cast<time_t>(*buildDate), intermediates.get()) == WK_SUCCESS;
}

/// What a file is checked against.
struct Expectation {
    const char* path;
    std::string_view signer;
    uint64_t killDate;
};

bool isSignedByTeam(const WkLogSite& site, CFDictionaryRef information, const Expectation& expected) {
    char team[kTeamIdentifierSize];
    if (!toText(static_cast<CFStringRef>(CFDictionaryGetValue(information, kSecCodeInfoTeamIdentifier)), team)) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Failed to extract team ID from signature");
        return false;
    }
    if (team != expected.signer) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Mismatched Team ID. Expected: %s, Found: %s", expected.signer.data(), team);
        return false;
    }
    const auto* signedAt = static_cast<CFDateRef>(CFDictionaryGetValue(information, kSecCodeInfoTime));
    if (signedAt &&
        CFDateGetAbsoluteTime(signedAt) + kCFAbsoluteTimeIntervalSince1970 < static_cast<double>(expected.killDate)) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "timestamp verification failed, past killdate. (%s)", expected.path);
        return false;
    }
    return true;
}

bool isSignedByName(const WkLogSite& site, CFDictionaryRef information, const Expectation& expected) {
    const auto* chain = static_cast<CFArrayRef>(CFDictionaryGetValue(information, kSecCodeInfoCertificates));
    if (!chain) {
        return false;
    }
    // Of several certificates with the name, the last decides.
    bool passed = false;
    for (CFIndex i = 0; i < CFArrayGetCount(chain); ++i) {
        auto* certificate = static_cast<SecCertificateRef>(const_cast<void*>(CFArrayGetValueAtIndex(chain, i)));
        char name[kCommonNameSize];
        if (toText(obtain<CFStringRef>(SecCertificateCopyCommonName, certificate).get(), name) &&
            name == expected.signer) {
            passed = expected.signer != build_settings::kOrganisation ||
                     check_timestamp(expected.path, certificate, chain, expected.killDate);
        }
    }
    if (!passed) {
        WK_LOG_AT(site, WK_LEVEL_DEBUG, "signer comparison failed");
    }
    return passed;
}

bool check_signature(const char* path) {
    const auto code = obtain<SecStaticCodeRef>(copySecStaticCodeFromPath, path);
    if (!code) {
        return false;
    }
    if (SecStaticCodeCheckValidity(code.get(), kSecCSNoNetworkAccess, nullptr) != errSecSuccess) {
        WK_LOG_DEBUG("[%s] fails signature check", path);
        return false;
    }
    return true;
}

bool check_signer(const Expectation& expected, int type) {
    if (type != WK_SIGNATURE_CODE) {
        WK_LOG_DEBUG("unsupported signature type");
        return false;
    }
    const auto code = obtain<SecStaticCodeRef>(copySecStaticCodeFromPath, expected.path);
    if (!code) {
        return false;
    }
    constexpr SecCSFlags kWanted = kSecCSInternalInformation | kSecCSSigningInformation | kSecCSRequirementInformation;
    const auto information = obtain<CFDictionaryRef>(SecCodeCopySigningInformation, code.get(), kWanted);
    if (!information) {
        WK_LOG_DEBUG("SecCodeCopySigningInformation could not extract cert data");
        return false;
    }
    return expected.signer == build_settings::kTeamIdentifier ? isSignedByTeam(__func__, information.get(), expected)
                                                              : isSignedByName(__func__, information.get(), expected);
}

} // namespace

int wk_file_verify(const char* path, const char* signer, int type) {
    return wk_file_verify_with_killdate(path, signer, type, build_settings::kKillDate);
}

int wk_file_verify_with_killdate(const char* path, const char* signer, int type, uint64_t killDate) {
    if (!wk_is_null_or_empty(path) && signer) {
        WK_LOG_DEBUG("verifying file signature: file = [%s], signer = [%s], type = [%d]", path, signer, type);
    }
    if (wk_is_null_or_empty(path) || wk_is_null_or_empty(signer)) {
        WK_LOG_DEBUG("invalid input");
        return WK_FAILURE;
    }
    return wk_result(check_signature(path) &&
                     check_signer({.path = path, .signer = signer, .killDate = killDate}, type));
}

int copySecStaticCodeFromPath(const char* path, SecStaticCodeRef* code) {
    if (wk_is_null_or_empty(path) || !code) {
        WK_LOG_DEBUG("invalid input");
        return WK_FAILURE;
    }
    const CFRef<CFStringRef> text{CFStringCreateWithCString(kCFAllocatorDefault, path, kCFStringEncodingUTF8)};
    if (!text) {
        WK_LOG_DEBUG("CFStringCreateWithCString alloc failure");
        return WK_FAILURE;
    }
    const CFRef<CFURLRef> url{
        CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text.get(), kCFURLPOSIXPathStyle, /*isDirectory=*/false)};
    if (!url) {
        WK_LOG_DEBUG("CFURLCreateWithString alloc failure");
        return WK_FAILURE;
    }
    if (const OSStatus status = SecStaticCodeCreateWithPath(url.get(), kSecCSDefaultFlags, code)) {
        WK_LOG_DEBUG("SecStaticCodeCreateWithPath %d", status);
        return WK_FAILURE;
    }
    return WK_SUCCESS;
}

int evaluate_cert_at_date(SecCertificateRef certificate, time_t time, CFMutableArrayRef intermediates) {
    const CFRef<SecPolicyRef> policy = findBasicPolicy();
    const CFRef<CFMutableArrayRef> ownArray{intermediates ? nullptr : newCertificateArray()};
    CFMutableArrayRef certificates = intermediates ? intermediates : ownArray.get();
    if (!certificate || !policy || !certificates) {
        return WK_FAILURE;
    }
    CFArrayInsertValueAtIndex(certificates, 0, certificate);

    const auto trust = obtain<SecTrustRef>(SecTrustCreateWithCertificates, certificates, policy.get());
    const CFRef<CFDateRef> date = makeDate(time);
    SecTrustResultType result = kSecTrustResultInvalid;
    if (!trust || !date || SecTrustSetVerifyDate(trust.get(), date.get()) != errSecSuccess ||
        SecTrustEvaluate(trust.get(), &result) != errSecSuccess) {
        return WK_FAILURE;
    }
    // A recoverable failure is a certificate outside its validity, or a chain that ends in no anchor: either way, not
    // trusted at that time.
    return wk_result(result == kSecTrustResultProceed || result == kSecTrustResultConfirm ||
                     result == kSecTrustResultUnspecified);
}

int wk_file_verify_create_cert(const void* der, uint32_t length, SecCertificateRef* certificate) {
    if (!der || length == 0) {
        WK_LOG_ERROR("Pointer to the cert Der passed is NULL");
        return WK_FAILURE;
    }
    if (!certificate) {
        return WK_FAILURE;
    }
    const CFRef<CFDataRef> data{
        CFDataCreateWithBytesNoCopy(kCFAllocatorDefault, static_cast<const UInt8*>(der), length, kCFAllocatorNull)};
    *certificate = data ? SecCertificateCreateWithData(kCFAllocatorDefault, data.get()) : nullptr;
    if (!*certificate) {
        WK_LOG_ERROR("SecCertificateCreateWithData failed.");
        return WK_FAILURE;
    }
    return WK_SUCCESS;
}

int wk_file_verify_add_im_certs_mac(const void* der, uint32_t length) {
    if (!g_intermediates) {
        g_intermediates = newCertificateArray();
    }
    if (!g_intermediates) {
        WK_LOG_ERROR("CFArrayCreateMutable failed.");
        return WK_FAILURE;
    }
    const auto certificate = obtain<SecCertificateRef>(wk_file_verify_create_cert, der, length);
    if (!certificate) {
        return WK_FAILURE;
    }
    CFArrayAppendValue(g_intermediates, certificate.get());
    return WK_SUCCESS;
}

int wk_file_verify_cert_mac(const void* /*unused*/, const void* der, uint32_t length, time_t time) {
    const CFRef<CFMutableArrayRef> intermediates{std::exchange(g_intermediates, nullptr)};
    const auto certificate = obtain<SecCertificateRef>(wk_file_verify_create_cert, der, length);
    return evaluate_cert_at_date(certificate.get(), time, intermediates.get());
}
