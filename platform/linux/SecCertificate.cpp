// Certificates and their fields.
#include "SecObjects.h"

namespace platform {

// Gets certificates in and out of their object form and reads subject fields and times from
// OpenSSL structures. SecCertificateCopyCommonName relies on subjectField for its text, and both
// Sec calls hold an OpenSslErrorScope around their OpenSSL work.
X509* x509Of(CFTypeRef object) {
    const bool isCertificate = CFGetTypeID(object) == static_cast<CFTypeID>(CFObject::Type::Certificate);
    return isCertificate ? static_cast<const SecCertificateObject*>(object)->x509.get() : nullptr;
}

CFRef<CFStringRef> subjectField(const X509* certificate, int nid) {
    const X509_NAME* subject = X509_get_subject_name(certificate);
    // The search starts after index -1, so entry 0 counts. A missing field gives a negative index,
    // hence a null entry and a null result.
    const X509_NAME_ENTRY* field = X509_NAME_get_entry(subject, X509_NAME_get_index_by_NID(subject, nid, -1));
    unsigned char* utf8 = nullptr;
    const int length = field ? ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(field)) : -1;
    if (length < 0) {
        return nullptr;
    }
    std::string text(utf8, utf8 + length);
    OPENSSL_free(utf8);
    // A name with a NUL in it would pass for the part before the NUL.
    return text.find('\0') == std::string::npos ? makeString(std::move(text)) : nullptr;
}

std::optional<time_t> secondsOf(const ASN1_TIME* time) {
    tm fields{};
    if (!time || ASN1_TIME_to_tm(time, &fields) != 1) {
        return std::nullopt;
    }
    // The fields are in UTC; mktime would shift them by the local zone.
    return timegm(&fields);
}

} // namespace platform

SecCertificateRef SecCertificateCreateWithData(CFAllocatorRef, CFDataRef der) {
    if (!der) {
        return nullptr;
    }
    const OpenSslErrorScope errors;
    const UInt8* next = CFDataGetBytePtr(der);
    const Owner<X509, X509_free> parsed{d2i_X509(nullptr, &next, CFDataGetLength(der))};
    // d2i_X509 moves `next` past what it parsed, so bytes trailing the certificate are refused.
    if (!parsed || next != CFDataGetBytePtr(der) + CFDataGetLength(der)) {
        return nullptr;
    }
    // The object takes its own reference, so `parsed` can drop its one on return.
    return platform::makeObject<SecCertificateObject>(parsed.get()).release();
}

OSStatus SecCertificateCopyCommonName(SecCertificateRef certificate, CFStringRef* name) {
    if (!certificate || !name) {
        return errSecParam;
    }
    const OpenSslErrorScope errors;
    *name = platform::subjectField(certificate->x509.get(), NID_commonName).release();
    return *name ? errSecSuccess : errSecItemNotFound;
}
