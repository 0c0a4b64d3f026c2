// Checks a catalog's tables once, so that looking a text up needs no further care.
#include "MoCatalog.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

using std::string_view;
using std::uint32_t;

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kSwappedMagic = 0xde120495;

/// The start of the file. The fields of a hash table follow, which a binary search does not need.
struct FileHeader {
    uint32_t magic;
    uint32_t revision;
    uint32_t count;
    uint32_t keyTable;
    uint32_t translationTable;
};

/// A row of either table. The length leaves out the terminator.
struct FileString {
    uint32_t length;
    uint32_t offset;
};

/// The bytes of a file whose header has been checked. Sums are 64 bits wide, so that no field can make them wrap.
class Reader {
public:
    Reader(string_view bytes, uint32_t magic) : m_bytes(bytes), m_swapped(magic == kSwappedMagic) {}

    uint32_t field(size_t offset) const {
        uint32_t value = 0;
        std::memcpy(&value, &m_bytes[offset], sizeof value);
        return m_swapped ? __builtin_bswap32(value) : value;
    }

    bool holdsTable(uint64_t table, uint64_t count) const {
        return table + count * sizeof(FileString) <= m_bytes.size();
    }

    /// Null unless the string and its NUL lie in the file.
    const char* string(size_t table, size_t index) const {
        const size_t row = table + index * sizeof(FileString);
        const uint64_t start = field(row + offsetof(FileString, offset));
        const uint64_t end = start + field(row + offsetof(FileString, length));
        return end < m_bytes.size() && m_bytes[end] == '\0' ? &m_bytes[start] : nullptr;
    }

private:
    string_view m_bytes;
    bool m_swapped;
};

string_view declaredCharset(string_view header) {
    constexpr string_view kLabel = "charset=";
    const size_t label = header.find(kLabel);
    if (label == string_view::npos) {
        return {};
    }
    header.remove_prefix(label + kLabel.size());
    return header.substr(0, header.find('\n'));
}

} // namespace

std::optional<MoCatalog> MoCatalog::parse(string_view bytes) {
    uint32_t magic = 0;
    if (bytes.size() < sizeof(FileHeader) || msgCheckCatalogHeader(bytes.data(), sizeof(FileHeader), &magic) != 0) {
        return std::nullopt;
    }
    const Reader file{bytes, magic};
    const uint32_t count = file.field(offsetof(FileHeader, count));
    const uint32_t keys = file.field(offsetof(FileHeader, keyTable));
    const uint32_t translations = file.field(offsetof(FileHeader, translationTable));
    if (!file.holdsTable(keys, count) || !file.holdsTable(translations, count)) {
        return std::nullopt;
    }

    MoCatalog catalog;
    catalog.m_entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Entry entry{.key = file.string(keys, i), .translation = file.string(translations, i)};
        if (!entry.key || !entry.translation) {
            return std::nullopt;
        }
        catalog.m_entries.push_back(entry);
    }
    if (const char* header = catalog.find("")) {
        catalog.m_charset = declaredCharset(header);
    }
    return catalog;
}

const char* MoCatalog::find(const char* key) const {
    const auto found =
        std::ranges::partition_point(m_entries, [key](const Entry& entry) { return std::strcmp(entry.key, key) < 0; });
    return found != m_entries.end() && std::strcmp(found->key, key) == 0 ? found->translation : nullptr;
}

int msgCheckCatalogHeader(const void* data, unsigned length, uint32_t* magic) {
    if (!data || length < offsetof(FileHeader, count) || !magic) {
        return -1;
    }
    std::memcpy(magic, data, sizeof *magic);
    const Reader file{{static_cast<const char*>(data), length}, *magic};
    const bool isCatalog = file.field(offsetof(FileHeader, magic)) == kMagic;
    return isCatalog && file.field(offsetof(FileHeader, revision)) == 0 ? 0 : -1;
}
