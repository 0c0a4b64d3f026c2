// Decides whether an executable may be started: its code signature must be valid and come from the expected signer.
//
// What else is asked depends on the signer's text, which is compared with the build settings:
// - the team identifier: the signature has this team, and no signing time before the kill date;
// - the organisation name: a certificate of the chain has this common name and was trusted at the file's build date,
//   which is not before the kill date;
// - any other text: a certificate of the chain has this common name.
#pragma once

#include "wk_error.h"

#include <Security/Security.h>
#include <cstdint>
#include <ctime>

/// The only type of signature: that of an executable.
constexpr int WK_SIGNATURE_CODE = 1;

// Files. Dates are seconds since the epoch. [any thread]

/// With the kill date of the build settings.
VEXA_C_API int wk_file_verify(const char* path, const char* signer, int type);
VEXA_C_API int wk_file_verify_with_killdate(const char* path, const char* signer, int type, uint64_t killDate);
/// The caller releases `*code`.
VEXA_C_API int copySecStaticCodeFromPath(const char* path, SecStaticCodeRef* code);

// Certificates

/// Whether the certificate was trusted at `time`: it has a chain to a trust anchor, all of that chain was within its
/// validity then, and each of its certificates holds at least 112 bits of security in its key and signature.
/// `intermediates`, which may be null, help to build the chain but are not trusted; the certificate is inserted at
/// their front.
VEXA_C_API int evaluate_cert_at_date(SecCertificateRef certificate, time_t time, CFMutableArrayRef intermediates);
/// The caller releases `*certificate`.
VEXA_C_API int wk_file_verify_create_cert(const void* der, uint32_t length, SecCertificateRef* certificate);

/// Adds an intermediate certificate for the next `wk_file_verify_cert_mac`. [one thread at a time, with that]
VEXA_C_API int wk_file_verify_add_im_certs_mac(const void* der, uint32_t length);
/// `evaluate_cert_at_date` with the intermediates added so far, which are then forgotten whatever the result.
VEXA_C_API int wk_file_verify_cert_mac(const void* unused, const void* der, uint32_t length, time_t time);
