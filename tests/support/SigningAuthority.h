// Throwaway certificates, and code signatures made with them.
#pragma once

#include "BuildSettings.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <openssl/types.h>
#include <optional>
#include <string>
#include <vector>

namespace test {

/// What a certificate says. As it stands, that of the suite's own signer.
struct CertificateTerms {
    std::string commonName = "Test Signer";
    /// The organisational unit; empty for none.
    std::string team = build_settings::kTeamIdentifier;
    bool isAuthority = false;
    /// In the words of OpenSSL's configuration; empty for no such extension. An authority has neither.
    std::string keyUsage = "digitalSignature";
    std::string extendedKeyUsage = "codeSigning";
    time_t notBefore = 946'684'800;  // 2000
    time_t notAfter = 4'102'444'800; // 2100
    /// The size of an RSA key in bits; 0 for an EC key on P-256.
    int rsaBits = 0;
    /// The digest with which the issuer signs the certificate, by OpenSSL's name.
    std::string digest = "SHA256";
    /// In the words of OpenSSL's configuration, as "DNS:a.example,DNS:b.example"; empty for no such extension.
    std::string alternativeNames{};
    std::string nameConstraints{};
};

/// A new key with its certificate.
class Identity {
public:
    /// Self-signed.
    explicit Identity(const CertificateTerms& terms) : Identity(terms, nullptr) {}
    Identity issue(const CertificateTerms& terms = {}) const { return Identity(terms, this); }

    /// Adds the certificate to the library's trust anchors. [in the sandbox]
    void trust() const;
    /// Has the signatures of this identity carry the certificate of `other` beside those of its own chain.
    void carry(const Identity& other) { m_carried.push_back(other.m_certificate); }
    /// Writes "<file>.sig".
    void sign(const std::filesystem::path& file, std::optional<time_t> signingTime = time(nullptr)) const;

    std::string certificateDer() const;
    std::string certificatePem() const;
    std::string keyPem() const;

private:
    Identity(const CertificateTerms& terms, const Identity* issuer);

    std::shared_ptr<EVP_PKEY> m_key;
    std::shared_ptr<X509> m_certificate;
    std::vector<std::shared_ptr<X509>> m_carried;
};

/// A new root, already trusted. `trustedAuthority().issue().sign(tool)` makes `tool` one of the suite's own.
Identity trustedAuthority(const std::string& commonName = "Test Root");

} // namespace test
