/*
 * Looks up the source line that a log record names and walks back to the start of the definition
 * around it. The matcher in the header joins definitionAround() and namesFunction() to check a
 * record's place against its function.
 */
#include "LogPlaces.h"

#include "Sandbox.h"

#include <cctype>

namespace test {
namespace {

namespace fs = std::filesystem;

/// The posture logger names a file without its folder; our sources carry unique names.
fs::path sourceFile(const std::string& file) {
    const fs::path root{VEXA_SOURCE_DIR};
    if (fs::is_regular_file(root / file)) {
        return root / file;
    }
    for (const char* folder : {"posture", "gui_sdk", "vpn"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().filename() == file) {
                return entry.path();
            }
        }
    }
    return {};
}

} // namespace

bool namesFunction(const std::string& definition, const std::string& function) {
    const std::string call = function + "(";
    for (size_t at = definition.find(call); at != std::string::npos; at = definition.find(call, at + 1)) {
        // For "get", the text "int forget(" is passed over because of the r before the match,
        // while "A::get(" counts.
        const char before = at == 0 ? ' ' : definition[at - 1];
        if (!std::isalnum(static_cast<unsigned char>(before)) && before != '_') {
            return true;
        }
    }
    return false;
}

std::string definitionAround(const LogPlace& place) {
    const fs::path path = sourceFile(place.file);
    if (path.empty()) {
        return {};
    }
    const std::vector<std::string> source = lines(readFile(path));
    for (size_t at = std::min(place.line, source.size()); at-- > 0;) {
        const std::string& text = source[at];
        if (!text.empty() && !std::isspace(static_cast<unsigned char>(text[0])) && !text.starts_with('}') &&
            !text.starts_with("//") && !text.starts_with('#')) {
            return text;
        }
    }
    return {};
}

} // namespace test
