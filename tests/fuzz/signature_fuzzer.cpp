// The code signature beside a tool, and a certificate on its own. make-seeds makes the tool and the trust anchor.
#include "Fuzzing.h"

#include "BuildSettings.h"
#include "CFRef.h"
#include "ReadFile.h"
#include "wk_file_verify.h"

namespace {

// In the working folder, which is the fuzzer's own. A name relative to it is the same in every clone.
constexpr char kSignedTool[] = "./signed";
constexpr char kAlteredTool[] = "./altered";

bool install() {
    const std::string tool = platform::readRegularFile(fuzz::madeSeed("macho/x86_64")).value();
    fuzz::writeFile(kSignedTool, tool);
    fuzz::writeFile(kAlteredTool, tool + '!');
    fuzz::writeFile(build_settings::kTrustAnchors, platform::readRegularFile(fuzz::madeSeed("root.pem")).value());
    return true;
}

bool passes(const std::string& tool, std::string_view signature, const char* signer) {
    fuzz::writeFile(tool + ".sig", signature);
    return wk_file_verify(tool.c_str(), signer, WK_SIGNATURE_CODE) == WK_SUCCESS;
}

void tryCertificate(std::string_view der) {
    const auto length = static_cast<uint32_t>(der.size());
    SecCertificateRef certificate = nullptr;
    if (wk_file_verify_create_cert(der.data(), length, &certificate) != WK_SUCCESS) {
        return;
    }
    const CFRef<SecCertificateRef> ownedCertificate{certificate};
    CFStringRef name = nullptr;
    SecCertificateCopyCommonName(certificate, &name);
    const CFRef<CFStringRef> ownedName{name};

    wk_file_verify_add_im_certs_mac(der.data(), length);
    wk_file_verify_cert_mac(nullptr, der.data(), length, fuzz::kNow);
}

} // namespace

void fuzz::run(std::string_view input) {
    [[maybe_unused]] static const bool installed = install();
    if (passes(kSignedTool, input, build_settings::kTeamIdentifier)) {
        passes(kSignedTool, input, build_settings::kOrganisation);
        require(!passes(kSignedTool, input, "Someone Else"), "a signature cannot be given another signer");
    }
    require(!passes(kAlteredTool, input, build_settings::kTeamIdentifier), "a signature fits one file only");
    tryCertificate(input);
}
