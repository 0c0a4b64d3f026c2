// The system's name and version, from os-release.
#include "SystemVersion.h"

#include "CFObjects.h"

#include <fstream>

namespace {

constinit CFStringObject g_productNameKey{"ProductName"};
constinit CFStringObject g_productVersionKey{"ProductVersion"};

/// The value of a shell-style assignment, without its quotes and escapes.
std::string unquoted(std::string_view value) {
    char quote = '\0';
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\'')) {
        quote = value.front();
        value = value.substr(1, value.size() - 2);
    }
    std::string result;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && quote != '\'' && i + 1 < value.size()) {
            ++i;
        }
        result += value[i];
    }
    return result;
}

} // namespace

const CFStringRef _kCFSystemVersionProductNameKey = &g_productNameKey;
const CFStringRef _kCFSystemVersionProductVersionKey = &g_productVersionKey;

CFDictionaryRef _CFCopyServerVersionDictionary() {
    return nullptr;
}

CFDictionaryRef _CFCopySystemVersionDictionary() {
    std::ifstream file{"/etc/os-release"};
    if (!file) {
        file.open("/usr/lib/os-release");
    }
    if (!file) {
        return nullptr;
    }
    auto dictionary = platform::makeObject<CFDictionaryObject>();
    for (std::string line; std::getline(file, line);) {
        const auto take = [&](std::string_view assignment, CFStringRef key) {
            if (line.starts_with(assignment)) {
                dictionary->set(platform::retained(key),
                                platform::makeString(unquoted(line.substr(assignment.size()))));
            }
        };
        take("NAME=", _kCFSystemVersionProductNameKey);
        take("VERSION_ID=", _kCFSystemVersionProductVersionKey);
    }
    return dictionary.release();
}
