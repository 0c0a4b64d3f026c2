/*
 * Compares the CRC-32, MD5 and hex helpers with published values and with the output of gzip and
 * openssl. Files of chosen sizes are made in the scratch folder by a shell pipeline that also
 * computes the expected sum. Refusals are covered too: empty input, links, unreadable files and
 * buffers that are too small.
 */
#include "wk_checksum.h"
#include "wk_md5.h"

#include "Owner.h"
#include "Sandbox.h"

namespace {

using Checksum = test::Sandboxed;

TEST_F(Checksum, Crc32IsThatOfZipArchives) {
    // Starts with all bits set, so the comparison also shows that the upper 32 bits are cleared.
    uint64_t crc = UINT64_MAX;
    EXPECT_EQ(wk_crc32_buffer("123456789", 9, &crc), 0);
    EXPECT_EQ(crc, 0xCBF43926U);
    EXPECT_EQ(wk_crc32_buffer("", 0, &crc), -1);

    // A gzip stream ends with the CRC-32 and the length of its content.
    const std::string expected = test::shell("seq 9000 | tee file | gzip | tail -c 8 | od -An -N4 -tu4");
    EXPECT_EQ(wk_crc32_file("file", &crc), 0);
    EXPECT_EQ(crc, std::stoull(expected));

    // The link leads to a file that has just been read successfully, so it is refused for being a
    // link.
    std::filesystem::create_symlink("file", "link");
    EXPECT_EQ(wk_crc32_file("link", &crc), -1);
    EXPECT_EQ(wk_crc32_file("/proc/self/mem", &crc), -1) << "opens, but cannot be read";
    EXPECT_EQ(wk_crc32_file("file", nullptr), -1);
}

TEST_F(Checksum, Md5MatchesThePublishedVectorsFedInPieces) {
    const std::pair<std::string, const char*> cases[] = {
        // RFC 1321
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [message, expected] : cases) {
        wk_md5_context context;
        wk_md5_init(&context);
        // Seven does not divide the 64-byte block, so pieces straddle its edge: of the 80-byte
        // message, the tenth piece covers bytes 63 to 69. The empty message gets no update at all.
        for (size_t at = 0; at < message.size(); at += 7) {
            const std::string piece = message.substr(at, 7);
            wk_md5_update(&context, piece.data(), static_cast<uint32_t>(piece.size()));
        }
        uint8_t digest[WK_MD5_SIZE];
        wk_md5_final(digest, &context);
        EXPECT_EQ(std::string(std::begin(digest), std::end(digest)), test::fromHex(expected)) << message;
    }
}

TEST_F(Checksum, Md5OfFilesAgreesWithOpensslAroundTheBlockSize) {
    char text[33];
    // MD5 padding needs at least 9 bytes, so 55 still fits into one block and 56 spills into a
    // second.
    for (const std::string size : {"55", "56", "63", "64", "5000"}) {
        const std::string expected = test::shell("head -c " + size + " /dev/urandom | tee file | openssl md5 -r");
        EXPECT_EQ(wk_md5_file_hex("file", text, sizeof text), 0);
        EXPECT_EQ(text, expected.substr(0, 32)) << size;
    }
    // 32 digits need a 33rd byte for the terminator.
    EXPECT_EQ(wk_md5_file_hex("file", text, 32), -1);
    EXPECT_EQ(wk_md5_file_hex("/tmp", text, sizeof text), -1) << "opens, but cannot be read";
}

TEST(Hex, WritesBytesAsText) {
    const uint8_t bytes[] = {0x01, 0xAB, 0xFF};
    // The joined text is allocated with malloc and belongs to the caller, so Malloced frees it.
    EXPECT_STREQ(Malloced<char>(wk_hex_join(bytes, 3, ":")).get(), "01:ab:ff");
    EXPECT_STREQ(Malloced<char>(wk_hex_join_reversed(bytes, 3, ", ")).get(), "ff, ab, 01");
    EXPECT_EQ(wk_hex_join(bytes, 0, ":"), nullptr);

    char text[5];
    uint64_t size = 4;
    // Two bytes need four digits and a terminator. A size of 4 is refused, and a call without a
    // buffer reports the 5 that are needed.
    EXPECT_EQ(wk_hex_upper(bytes, 2, text, &size), -1);
    EXPECT_EQ(wk_hex_upper(bytes, 2, nullptr, &size), 0);
    EXPECT_EQ(size, 5U);
    EXPECT_EQ(wk_hex_upper(bytes, 2, text, &size), 0);
    EXPECT_STREQ(text, "01AB");
}

} // namespace
