// Message catalogs for tests, compiled by the real msgfmt.
#pragma once

#include <bit>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace test {

/// Where the library looks for the main catalog, provided that a CStoragePath instance exists.
constexpr char kMainCatalogFolder[] = "/opt/orvent/brolly/l10n";
constexpr char kMainCatalog[] = "Pontivo";

/// Translations by their English texts.
using Translations = std::map<std::string, std::string>;

/// The text of a ".po" file.
std::string catalogSource(const Translations& translations, std::string_view charset = "UTF-8");
/// The bytes of the ".mo" file that msgfmt makes of it.
std::string compileCatalog(std::string_view source, std::endian order = std::endian::native);

/// `locale` is written like "de" or "de-at".
std::filesystem::path catalogPath(std::string_view locale, const std::filesystem::path& folder = kMainCatalogFolder,
                                  std::string_view name = kMainCatalog);

/// Compiles a catalog into `path`: `installCatalog(catalogPath("de"), {{"Cancel", "Abbrechen"}}, std::endian::big)`.
void installCatalog(const std::filesystem::path& path, const Translations& translations,
                    std::endian order = std::endian::native);

} // namespace test
