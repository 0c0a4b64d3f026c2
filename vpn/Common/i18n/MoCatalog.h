// The reader of compiled message catalogs (".mo" files), in either byte order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// An index into a catalog's bytes, which it does not copy and which must outlive it.
class MoCatalog {
public:
    /// Nothing when `bytes` is damaged in any way; they need no alignment and no terminator.
    static std::optional<MoCatalog> parse(std::string_view bytes);

    /// The translation, inside the bytes, or null. Of a text with plural forms only the first is a key or a result.
    const char* find(const char* key) const;

    /// What the catalog declares; empty when it does not.
    const std::string& charset() const { return m_charset; }

private:
    struct Entry {
        const char* key;
        const char* translation;
    };

    std::vector<Entry> m_entries;
    std::string m_charset;
};

/// 0 when `data` starts with a catalog's magic number and revision 0, else -1. `magic` gets the number as it is stored.
int msgCheckCatalogHeader(const void* data, unsigned length, std::uint32_t* magic);
