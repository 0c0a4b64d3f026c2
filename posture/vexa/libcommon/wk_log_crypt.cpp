// The cipher of the posture logger's sensitive lines.
#include "wk_log_crypt.h"

#include "BuildSettings.h"
#include "Posix.h"
#include "wk_acrypt_openssl.h"
#include "wk_code.h"
#include "wk_crypt.h"
#include "wk_random.h"
#include "wk_string.h"

namespace {

constexpr uint32_t kKeySize = 32;
constexpr uint32_t kIvSize = WK_LOG_LINE_KEY_SIZE - kKeySize;

/// The size of the largest RSA key that OpenSSL works with, and so of any wrapped key.
constexpr int kLargestWrappedKey = 2048;

} // namespace

LineCipher::~LineCipher() {
    platform::wipe(material.data(), material.size());
    if (m_cipher) {
        wk_crypt_free(m_cipher);
    }
    if (m_encoder) {
        wk_code_free(m_encoder);
    }
}

void LineCipher::initialize_key() {
    m_keyReady = false;
    m_cipher = m_cipher ? m_cipher : wk_crypt_init(WK_CRYPT_AES_256_CBC);
    m_encoder = m_encoder ? m_encoder : wk_code_init(WK_CODE_BASE64);
    m_keyReady = wk_random_buffer_oneshot(nullptr, material.data(), WK_LOG_LINE_KEY_SIZE) == WK_SUCCESS;
    if (!m_keyReady) {
        WK_LOG_ERROR("wk_random_buffer_oneshot failed. Key not initialized");
    }
}

std::string_view LineCipher::logKeyInfo(Buffer& out) const {
    if (!m_keyReady) {
        WK_LOG_ERROR("Key not initialized");
        return {};
    }
    uint8_t wrapped[kLargestWrappedKey];
    int wrappedLength = kLargestWrappedKey;
    if (wk_acrypt_encrypt_oneshot_openssl(WK_LOG_LINE_KEY_SIZE, material.data(), wrapped, &wrappedLength,
                                          build_settings::kLogPublicKey, WK_RSA_PADDING_OAEP) != WK_SUCCESS) {
        WK_LOG_ERROR("failed to encrypt");
        return {};
    }
    char text[2 * kLargestWrappedKey] = "";
    uint32_t textLength = sizeof text - 1;
    if (wk_code_encode(m_encoder, wrapped, static_cast<uint32_t>(wrappedLength), text, &textLength) != WK_SUCCESS) {
        WK_LOG_ERROR("Failed to do base-64 conversion");
        return {};
    }
    return {out.data(), wk_snprintfA(out.data(), out.size(), "<log version=\"1\" keyIV=\"%s\"/>\n^", text)};
}

std::string_view LineCipher::wk_log_encrypt_line(std::string_view text, Buffer& out) {
    const auto* plain = reinterpret_cast<const uint8_t*>(text.data());
    uint8_t enciphered[LogLine::kSize + WK_CRYPT_BLOCK_SIZE];
    int body = 0;
    int tail = 0;
    auto encoded = static_cast<uint32_t>(out.size() - sizeof "^");
    const bool done =
        m_keyReady && text.size() < LogLine::kSize &&
        wk_crypt_encrypt_init(m_cipher, material.data(), kKeySize, &material[kKeySize], kIvSize) == WK_SUCCESS &&
        wk_crypt_encrypt_update(m_cipher, enciphered, &body, plain, static_cast<uint32_t>(text.size())) == WK_SUCCESS &&
        wk_crypt_encrypt_final(m_cipher, enciphered + body, &tail) == WK_SUCCESS &&
        wk_code_encode(m_encoder, enciphered, static_cast<uint32_t>(body + tail), &out[1], &encoded) == WK_SUCCESS;
    if (!done) {
        return {};
    }
    out[0] = '^';
    out[1 + encoded] = '\0';
    return {out.data(), 1 + encoded};
}
