#include "MoCatalog.h"

#include "Catalog.h"
#include "Sandbox.h"

#include <cstring>

namespace {

using MoFile = test::Sandboxed;

/// Whether the bytes are accepted. They lie in a block of exactly their size, so a sanitizer sees any read beyond it.
bool isAccepted(std::string_view bytes) {
    const std::vector<char> block(bytes.begin(), bytes.end());
    return MoCatalog::parse({block.data(), block.size()}).has_value();
}

uint32_t fieldAt(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, &bytes.at(offset), sizeof value);
    return value;
}

TEST_F(MoFile, EveryTextIsFoundInEitherByteOrder) {
    test::Translations translations{{"Two\nlines", "Zwei\nZeilen"}, {"Ärger", "sorts last"}};
    for (int i = 0; i < 100; ++i) {
        translations["text " + std::to_string(i)] = "Größe " + std::to_string(i);
    }
    const std::string source = test::catalogSource(translations) +
                               R"(msgid "file" msgid_plural "files" msgstr[0] "Datei" msgstr[1] "Dateien")";

    for (const auto& [order, magic] : {std::pair{std::endian::little, "de120495"}, {std::endian::big, "950412de"}}) {
        const std::string bytes = test::compileCatalog(source, order);
        ASSERT_EQ(bytes.substr(0, 4), test::fromHex(magic));
        const auto catalog = MoCatalog::parse(bytes);
        ASSERT_TRUE(catalog);
        EXPECT_EQ(catalog->charset(), "UTF-8");
        for (const auto& [english, german] : translations) {
            EXPECT_STREQ(catalog->find(english.c_str()), german.c_str());
        }
        EXPECT_STREQ(catalog->find("file"), "Datei");
        for (const char* absent : {"files", "A", "text", "text 100", "\xff"}) {
            EXPECT_EQ(catalog->find(absent), nullptr) << absent;
        }

        uint32_t stored = 0;
        EXPECT_EQ(msgCheckCatalogHeader(bytes.data(), 8, &stored), 0);
        EXPECT_EQ(stored, fieldAt(bytes, 0));
        EXPECT_EQ(msgCheckCatalogHeader(bytes.data(), 7, &stored), -1);
        EXPECT_EQ(msgCheckCatalogHeader(bytes.data(), 8, nullptr), -1);
    }
}

TEST_F(MoFile, NeedsNoHeaderEntry) {
    const std::string bytes = test::compileCatalog(R"(msgid "Yes" msgstr "Ja")");
    const auto catalog = MoCatalog::parse(bytes);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->charset(), "");
    EXPECT_STREQ(catalog->find("Yes"), "Ja");
}

TEST_F(MoFile, AnyDamageRejectsTheWhole) {
    const std::string sound = test::compileCatalog(test::catalogSource({{"Yes", "Ja"}}));
    ASSERT_TRUE(isAccepted(sound));
    for (size_t length = 0; length < sound.size(); ++length) {
        EXPECT_FALSE(isAccepted(sound.substr(0, length))) << "cut to " << length;
    }

    const auto size = static_cast<uint32_t>(sound.size());
    const uint32_t keyRow = fieldAt(sound, 12) + 8;
    const uint32_t translationRow = fieldAt(sound, 16) + 8;
    const struct {
        const char* damage;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"magic", 0, 0x950412df},
        {"revision", 4, 1},
        {"count whose table size wraps to that of two rows", 8, 0x20000002},
        {"negative count", 8, 0xffffffff},
        {"key table across the end", 12, size - 15},
        {"translation table whose end wraps", 16, 0xfffffff8},
        {"key without NUL", keyRow, 2},
        {"key whose end wraps to a NUL", keyRow, 4 - fieldAt(sound, keyRow + 4)},
        {"translation without NUL", translationRow, 1},
        {"translation that ends with the file", translationRow, 3},
        {"translation beyond the file", translationRow + 4, size},
    };
    for (const auto& [damage, offset, value] : cases) {
        std::string bytes = sound;
        std::memcpy(&bytes.at(offset), &value, sizeof value);
        EXPECT_FALSE(isAccepted(bytes)) << damage;
    }
}

} // namespace
