/*
 * Turns translations into PO text, has msgfmt compile that into MO bytes, and writes them to the
 * path a catalog is looked up at. installCatalog runs the whole chain, while catalogSource and
 * compileCatalog can also be called alone to get at the result in between.
 */
#include "Catalog.h"

#include "Sandbox.h"

namespace fs = std::filesystem;

namespace test {

namespace {

std::string literal(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\' || c == '\n') {
            quoted += '\\';
        }
        // A line feed becomes a backslash and an n, so an entry keeps to its two lines: a"b is
        // written as "a\"b".
        quoted += c == '\n' ? 'n' : c;
    }
    return quoted + '"';
}

std::string entry(std::string_view english, std::string_view translation) {
    return "msgid " + literal(english) + "\nmsgstr " + literal(translation) + "\n";
}

} // namespace

std::string catalogSource(const Translations& translations, std::string_view charset) {
    // In PO text the entry with the empty msgid is the header, from which msgfmt learns the
    // charset.
    std::string source =
        entry("", "Content-Type: text/plain; charset=" + std::string(charset) + "\nContent-Transfer-Encoding: 8bit\n");
    for (const auto& [english, translation] : translations) {
        source += entry(english, translation);
    }
    return source;
}

std::string compileCatalog(std::string_view source, std::endian order) {
    // The process id keeps test processes that run side by side from overwriting each other's
    // source.
    const fs::path file = fs::temp_directory_path() / ("catalog-" + std::to_string(getpid()) + ".po");
    writeFile(file, source);
    const std::string endianness = order == std::endian::big ? "big" : "little";
    std::string bytes = shell("msgfmt --endianness=" + endianness + " --output-file=- " + shellWord(file.string()));
    fs::remove(file);
    return bytes;
}

fs::path catalogPath(std::string_view locale, const fs::path& folder, std::string_view name) {
    return folder / locale / "LC_MESSAGES" / (std::string(name) + ".mo");
}

void installCatalog(const fs::path& path, const Translations& translations, std::endian order) {
    // A new file, as installers write one. The library answers from the copy it read, so nothing changes for it
    // until it reads the catalog again.
    fs::remove(path);
    writeFile(path, compileCatalog(catalogSource(translations), order));
}

} // namespace test
