// The traditional encryption of zip entries.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

/// Enciphers one entry. Minizip can do that itself, but some builds of it step through zlib's CRC table at the wrong
/// width, and report success for archives that no reader can open.
class ZipCipher {
public:
    using Header = std::array<unsigned char, 12>;

    explicit ZipCipher(std::string_view password);

    /// The enciphered bytes that start an entry whose content has the CRC-32 `crc`. Nothing without random bytes.
    std::optional<Header> start(uint32_t crc);

    /// Enciphers the entry's next bytes in place.
    void encipher(std::span<unsigned char> bytes);

private:
    void absorb(unsigned char plain);

    std::array<uint32_t, 3> m_keys{0x12345678, 0x23456789, 0x34567890};
};
