// The traditional encryption of zip entries.
#include "ZipCipher.h"

#include <sys/random.h>
#include <zlib.h>

namespace {

constexpr uint32_t kKeyMultiplier = 134775813;

/// One step of CRC-32, without the inversions before and after.
uint32_t crcStep(uint32_t state, unsigned char byte) {
    return ~static_cast<uint32_t>(crc32(~state, &byte, 1));
}

unsigned char topByte(uint32_t value) {
    return static_cast<unsigned char>(value >> 24);
}

} // namespace

ZipCipher::ZipCipher(std::string_view password) {
    for (const char character : password) {
        absorb(static_cast<unsigned char>(character));
    }
}

std::optional<ZipCipher::Header> ZipCipher::start(uint32_t crc) {
    Header header;
    if (getentropy(header.data(), header.size()) != 0) {
        return std::nullopt;
    }
    // Readers tell a wrong password by the last byte, and old ones by the last two.
    header[header.size() - 2] = topByte(crc << 8);
    header[header.size() - 1] = topByte(crc);
    encipher(header);
    return header;
}

void ZipCipher::encipher(std::span<unsigned char> bytes) {
    for (unsigned char& byte : bytes) {
        const uint32_t seed = m_keys[2] | 2;
        absorb(byte);
        byte ^= static_cast<unsigned char>(seed * (seed ^ 1) >> 8);
    }
}

void ZipCipher::absorb(unsigned char plain) {
    m_keys[0] = crcStep(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * kKeyMultiplier + 1;
    m_keys[2] = crcStep(m_keys[2], topByte(m_keys[1]));
}
