// Reads environment variables.
#include "EnvVar.h"

#include <cstdlib>

std::string EnvVar::Get(std::string name) {
    if (name.starts_with('$')) {
        name.erase(0, 1);
    }
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    return value ? value : "";
}
