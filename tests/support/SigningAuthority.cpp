/*
 * Makes keys and X.509 certificates with OpenSSL, and signs files with them as detached CMS
 * signatures. An identity is complete once constructed: its constructor makes the key, fills in
 * the certificate and has it signed by the issuer, or by itself without one. Each issued identity
 * takes over the certificates its issuer carries and adds the issuer's own, so that a signature
 * brings its chain along. Copies of an identity share one key and one certificate.
 */
#include "SigningAuthority.h"

#include "Owner.h"
#include "Sandbox.h"

#include <openssl/cms.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

namespace test {
namespace {

using Bio = Owner<BIO, BIO_free>;

std::string written(const std::function<int(BIO*)>& write) {
    const Bio memory{BIO_new(BIO_s_mem())};
    EXPECT_EQ(write(memory.get()), 1);
    char* bytes = nullptr;
    const long length = BIO_get_mem_data(memory.get(), &bytes);
    // The bytes belong to `memory`, so they are copied into the result before it is freed.
    return {bytes, static_cast<size_t>(length)};
}

void addName(X509* certificate, int nid, const std::string& text) {
    if (!text.empty()) {
        EXPECT_EQ(X509_NAME_add_entry_by_NID(X509_get_subject_name(certificate), nid, V_ASN1_UTF8STRING,
                                             reinterpret_cast<const unsigned char*>(text.data()),
                                             static_cast<int>(text.size()), -1, 0),
                  1);
    }
}

void addExtension(X509* certificate, int nid, const std::string& value) {
    if (!value.empty()) {
        const Owner<X509_EXTENSION, X509_EXTENSION_free> extension{
            X509V3_EXT_conf_nid(nullptr, nullptr, nid, value.c_str())};
        // X509_add_ext stores a copy, so `extension` still frees its own object.
        EXPECT_EQ(X509_add_ext(certificate, extension.get(), -1), 1);
    }
}

EVP_PKEY* newKey(int rsaBits) {
    return rsaBits > 0 ? EVP_RSA_gen(static_cast<unsigned>(rsaBits)) : EVP_EC_gen("P-256");
}

} // namespace

Identity::Identity(const CertificateTerms& terms, const Identity* issuer)
    : m_key(newKey(terms.rsaBits), EVP_PKEY_free), m_certificate(X509_new(), X509_free) {
    // Shared by all identities of the process, so that certificates of one issuer differ in
    // number: CMS names a signer by issuer and serial number.
    static long serialNumber = 0;
    X509* certificate = m_certificate.get();
    X509_set_version(certificate, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), ++serialNumber);
    ASN1_TIME_set(X509_getm_notBefore(certificate), terms.notBefore);
    ASN1_TIME_set(X509_getm_notAfter(certificate), terms.notAfter);
    X509_set_pubkey(certificate, m_key.get());
    addName(certificate, NID_commonName, terms.commonName);
    addName(certificate, NID_organizationalUnitName, terms.team);
    if (terms.isAuthority) {
        addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    } else {
        addExtension(certificate, NID_key_usage, terms.keyUsage);
        addExtension(certificate, NID_ext_key_usage, terms.extendedKeyUsage);
    }
    addExtension(certificate, NID_subject_alt_name, terms.alternativeNames);
    addExtension(certificate, NID_name_constraints, terms.nameConstraints);
    if (issuer) {
        // The assignment replaces the whole list, so it must come before `carry`. A signer issued
        // by an intermediate authority under a root thus carries the root, then the intermediate.
        m_carried = issuer->m_carried;
        carry(*issuer);
    }
    const Identity& signer = issuer ? *issuer : *this;
    // For a self-signed certificate this reads its own subject, so the names must have been added
    // by now.
    X509_set_issuer_name(certificate, X509_get_subject_name(signer.m_certificate.get()));
    // The signature covers every field above, so it comes last; a later change would make it
    // invalid. The result is the signature's length, hence the comparison with 0.
    EXPECT_GT(X509_sign(certificate, signer.m_key.get(), EVP_get_digestbyname(terms.digest.c_str())), 0)
        << terms.digest << " is not a digest that the issuer's key can sign with";
}

void Identity::trust() const {
    // Writes the old anchors back with the new one behind them. A file that does not exist yet
    // reads as empty, so the first call creates it.
    writeFile(build_settings::kTrustAnchors, readFile(build_settings::kTrustAnchors) + certificatePem());
}

void Identity::sign(const std::filesystem::path& file, std::optional<time_t> signingTime) const {
    // OpenSSL gives every signature that has attributes a signing time.
    const unsigned flags = CMS_BINARY | CMS_DETACHED | CMS_PARTIAL | (signingTime ? 0 : CMS_NOATTR);
    // CMS_PARTIAL leaves the structure open, so that the signer, certificates and attribute can be
    // added before CMS_final signs.
    const Owner<CMS_ContentInfo, CMS_ContentInfo_free> signature{CMS_sign(nullptr, nullptr, nullptr, nullptr, flags)};
    // Also adds the signer's own certificate, which is why `m_carried` need not hold it. `signer`
    // points into `signature` and is not freed separately.
    CMS_SignerInfo* signer = CMS_add1_signer(signature.get(), m_certificate.get(), m_key.get(), EVP_sha256(), flags);
    ASSERT_TRUE(signer);
    for (const auto& certificate : m_carried) {
        ASSERT_EQ(CMS_add1_cert(signature.get(), certificate.get()), 1);
    }
    if (signingTime) {
        const Owner<ASN1_TIME, ASN1_TIME_free> when{ASN1_TIME_set(nullptr, *signingTime)};
        // Set by hand, so that the requested time is used rather than the current one. The type is
        // taken from `when`, because ASN1_TIME_set picks UTCTime for years up to 2049 and
        // GeneralizedTime from 2050; the length -1 says that the data is an ASN.1 object.
        ASSERT_EQ(CMS_signed_add1_attr_by_NID(signer, NID_pkcs9_signingTime, when->type, when.get(), -1), 1);
    }
    const Bio content{BIO_new_file(file.c_str(), "rb")};
    ASSERT_TRUE(content) << "cannot read " << file;
    // Reads the content to its end, digests it and makes the signature, so everything to be signed
    // must be in place.
    ASSERT_EQ(CMS_final(signature.get(), content.get(), nullptr, flags), 1);
    writeFile(file.string() + ".sig", written([&](BIO* out) { return i2d_CMS_bio(out, signature.get()); }));
}

std::string Identity::certificateDer() const {
    return written([this](BIO* out) { return i2d_X509_bio(out, m_certificate.get()); });
}

std::string Identity::certificatePem() const {
    return written([this](BIO* out) { return PEM_write_bio_X509(out, m_certificate.get()); });
}

std::string Identity::keyPem() const {
    // Without a cipher the key is written unencrypted.
    return written(
        [this](BIO* out) { return PEM_write_bio_PrivateKey(out, m_key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
}

Identity trustedAuthority(const std::string& commonName) {
    const Identity root{{.commonName = commonName, .isAuthority = true}};
    // Changes the trust anchor file, so this function too is for use inside the sandbox.
    root.trust();
    return root;
}

} // namespace test
