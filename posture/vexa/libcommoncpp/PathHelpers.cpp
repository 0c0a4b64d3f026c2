// Temporary names and path texts, as standard strings.
#include "PathHelpers.h"

#include "wk_path.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

std::string GetTempFileName() {
    char name[WK_MAX_PATH];
    if (wk_path_mktemp_name(name, sizeof name) != WK_SUCCESS) {
        throw std::runtime_error("coultn't get the temp file path");
    }
    return name;
}

std::string CreateTempFolder() {
    std::string path = "/tmp/pvvexa.XXXXXX";
    if (!mkdtemp(path.data())) {
        throw std::runtime_error("coultn't create the temp folder.");
    }
    return path;
}

std::string GetDirName(const std::string& path) {
    char folder[WK_MAX_PATH];
    if (wk_path_dirname(path.c_str(), folder, sizeof folder) != WK_SUCCESS) {
        throw std::invalid_argument(path);
    }
    return folder;
}

std::string JoinPath(const std::string& name, const std::string& folder) {
    char path[WK_MAX_PATH];
    wk_path_join(path, sizeof path, folder.c_str(), name.c_str());
    return path;
}

void SplitPath(const std::string& path, std::string& folder, std::string& file) {
    const size_t slash = path.rfind('/');
    if (slash == path.npos) {
        return;
    }
    std::string name = path.substr(slash + 1); // `path` may be one of the results.
    folder = path.substr(0, slash);
    file = std::move(name);
}
