// The cipher of the posture logger's sensitive lines. Private to the logger, which calls it with its lock held.
#pragma once

#include "wk_log.h"
#include "wk_log_format.h"

#include <array>
#include <string_view>

struct wk_code_handle;
struct wk_crypt_handle;

class LineCipher {
public:
    /// Room for the enciphered form of the longest line.
    using Buffer = std::array<char, 2 * LogLine::kSize>;

    LineCipher() = default;
    LineCipher(const LineCipher&) = delete;
    LineCipher& operator=(const LineCipher&) = delete;
    ~LineCipher();

    /// Draws new key material. Until that has succeeded, nothing is enciphered.
    void initialize_key();

    /// The key line, which holds the material wrapped with the build's public key. Empty, and logged, on failure.
    std::string_view logKeyInfo(Buffer& out) const;

    /// "^" and the base64 form of the enciphered text, followed by a NUL byte. Empty on failure.
    std::string_view wk_log_encrypt_line(std::string_view text, Buffer& out);

    /// The AES key, then the initialisation vector.
    std::array<uint8_t, WK_LOG_LINE_KEY_SIZE> material{};

private:
    wk_crypt_handle* m_cipher = nullptr;
    wk_code_handle* m_encoder = nullptr;
    bool m_keyReady = false;
};
