/*
 * Reads a build date back from Mach-O files, both real ones from the LLVM tools and one 32-bit
 * image assembled byte by byte. That image is the base for the damage tests, which cut it at every
 * length before the end of the date or overwrite single header fields. The reader has to return
 * the date or nothing, and never touch memory outside the file.
 */
#include "wk_build_date.h"

#include "MachO.h"

namespace {

using test::fromHex;
using test::linkMachO;

using BuildDate = test::Sandboxed;

// Stored in little-endian order this is 00 00 00 65 04 03 02 01, the byte sequence that ends the
// handmade image and that ACutFileHasNone looks for.
constexpr uint64_t kDate = 0x0102030465000000;

/// From a heap block of just that size, so that AddressSanitizer sees a read beyond it.
std::optional<uint64_t> dateOf(std::string_view file) {
    const std::vector<char> exact(file.begin(), file.end());
    return readBuildDate({exact.data(), exact.size()});
}

std::string padded(std::string text, size_t size) {
    // Fills up with zero bytes, as the fixed-size names and unused fields need.
    text.resize(size);
    return text;
}

/// The linker makes no 32-bit images, so this one is put together by hand, inside a universal file.
std::string universalFileWith32BitImage() {
    // The sizes have to agree with each other. The slice starts at 32 and is 0xa8 = 168 bytes
    // long, so the file ends at 200. The commands take 8 + 124 = 132 = 0x84 bytes, and the
    // section's offset 0xa0 = 160 counts from the slice, which puts the date at 192.
    return fromHex("cafebabe 00000001") + fromHex("00000007 00000003 00000020 000000a8 00000000") + padded("", 4) +
           fromHex("cefaedfe 07000000 03000000 02000000 02000000 84000000 00000000") + // header, at 32
           fromHex("1b000000 08000000") +                                              // another command, at 60
           fromHex("01000000 7c000000") + padded("__DATA", 48) +                       // segment, at 68
           padded("__date", 40) + padded(fromHex("a0000000"), 28) +                    // section, at 124
           fromHex("00000065 04030201");
}

TEST_F(BuildDate, ComesFromTheImageOrItsIntelSlice) {
    EXPECT_EQ(dateOf(linkMachO("intel", "x86_64", kDate)), kDate);
    EXPECT_EQ(dateOf(linkMachO("arm", "arm64", 5)), 5U);

    test::shell("llvm-lipo-14 -create arm intel -output both && llvm-lipo-14 -create arm -output one");
    std::string both = test::readFile("both");
    EXPECT_EQ(dateOf(both), kDate);
    // The entries follow an 8-byte header and take 20 bytes each. Swapping them puts Intel first,
    // so its slice must be found by type and not by position.
    std::swap_ranges(&both[8], &both[28], &both[28]); // The two slice entries.
    EXPECT_EQ(dateOf(both), kDate);
    EXPECT_EQ(dateOf(both.replace(0, 4, fromHex("bebafeca"))), kDate);
    // An ARM image by itself gives its date, but a universal file without an Intel slice gives
    // none.
    EXPECT_EQ(dateOf(test::readFile("one")), std::nullopt);

    // Segment and section names have to match in full, not just at their start.
    EXPECT_EQ(dateOf(linkMachO("elsewhere", "x86_64", kDate, "__DATA_X,__date")), std::nullopt);
    EXPECT_EQ(dateOf(linkMachO("longer", "x86_64", kDate, "__DATA,__dates")), std::nullopt);
}

TEST_F(BuildDate, ACutFileHasNone) {
    for (const std::string& file : {linkMachO("intel", "x86_64", kDate), universalFileWith32BitImage()}) {
        // The end of the date's eight bytes: whatever follows may be missing, but no byte before
        // it.
        const size_t end = file.find(fromHex("00000065 04030201")) + 8;
        ASSERT_EQ(dateOf(file.substr(0, end)), kDate);
        for (size_t size = 0; size < end; ++size) {
            ASSERT_EQ(dateOf(std::string_view(file).substr(0, size)), std::nullopt) << size;
        }
    }
}

TEST_F(BuildDate, ALyingHeaderHasNone) {
    // Each row overwrites the bytes at one offset of the handmade file. For example, 164 is the
    // section's offset field: 0xa1 moves the date to 193, so that it would end at 201 in a file of
    // 200 bytes, and 0xfffffffc plus 8 overflows 32 bits.
    const struct {
        const char* lie;
        size_t offset;
        const char* bytes;
    } cases[] = {
        {"no slices", 4, "00000000"},
        {"endless slices, none for Intel", 4, "ffffffff 0000000c"},
        {"slice beyond the file", 16, "ffffffff"},
        {"slice is the file itself", 16, "00000000"},
        {"unknown magic", 32, "cdfaedfe"},
        {"no commands", 48, "00000000"},
        {"segment beyond the count", 48, "01000000"},
        {"endless commands of no size", 48, "ffffffff 00000000 00000000 1b000000 00000000"},
        {"command beyond the file", 64, "f8ffffff"},
        {"segment without room for a section", 72, "7b000000"},
        {"segment smaller than its header", 72, "18000000"},
        {"segment beyond the file", 72, "ffffff7f"},
        {"date across the end", 164, "a1000000"},
        {"date wraps around", 164, "fcffffff"},
    };
    for (const auto& c : cases) {
        const std::string bytes = fromHex(c.bytes);
        EXPECT_EQ(dateOf(universalFileWith32BitImage().replace(c.offset, bytes.size(), bytes)), std::nullopt) << c.lie;
    }
}

} // namespace
