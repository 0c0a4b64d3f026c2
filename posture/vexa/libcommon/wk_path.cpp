// Where a posture application keeps its files, and utilities for path texts.
#include "wk_path.h"

#include "NeverDestroyed.h"
#include "Owner.h"
#include "UserRecord.h"
#include "wk_directory.h"
#include "wk_log.h"
#include "wk_process.h"
#include "wk_string.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <sys/random.h>
#include <unistd.h>
#include <wordexp.h>

namespace {

constexpr std::string_view kProgramData = "/opt";
constexpr std::string_view kVendorFolder = "/orvent";
constexpr std::string_view kHomeVendorFolder = "/.orvent";
constexpr std::string_view kHomeVariable = "$HOME";

using Pieces = std::initializer_list<std::string_view>;

bool isBuffer(const char* out, int size) {
    return out && size > 0;
}

/// Writes as much of the pieces as fits. The first may lie in `out`.
int writeText(char* out, int size, Pieces pieces) {
    if (!isBuffer(out, size)) {
        return WK_FAILURE;
    }
    size_t room = static_cast<size_t>(size) - 1;
    for (const std::string_view piece : pieces) {
        const size_t count = std::min(piece.size(), room);
        std::memmove(out, piece.data(), count);
        out += count;
        room -= count;
    }
    *out = '\0';
    return WK_SUCCESS;
}

struct PathText {
    constexpr PathText() = default;
    PathText(Pieces pieces) { writeText(text, sizeof text, pieces); }

    char text[WK_MAX_PATH]{};
};

/// One of the process's settings. The lock is held only to copy the text, so the logger may ask while we log.
class SharedText {
public:
    PathText get() const {
        const std::scoped_lock lock{mutex()};
        return m_value;
    }

    void set(const PathText& value) {
        const std::scoped_lock lock{mutex()};
        m_value = value;
    }

private:
    static std::mutex& mutex() {
        static NeverDestroyed<std::mutex> instance;
        return *instance;
    }

    PathText m_value;
};

constinit SharedText g_appName;
constinit SharedText g_homeRoot;
constinit SharedText g_predeployedRoot;
constinit std::atomic<int> g_location{WK_PATH_LOCATION_HOME};
constinit std::atomic<uint8_t> g_agentless{0};

std::optional<std::string> homeFolder() {
    auto user = platform::findUser(getuid());
    return user ? std::optional{std::move(user->home)} : std::nullopt;
}

PathText locationRoot() {
    return (g_location == WK_PATH_LOCATION_HOME ? g_homeRoot : g_predeployedRoot).get();
}

int create_path(const char* path) {
    if (wk_directory_exists(path) == WK_SUCCESS) {
        return WK_SUCCESS;
    }
    WK_LOG_DEBUG("creating directory: %s", path);
    // Another of the user's processes may be building the same tree.
    if (wk_directory_create(path) != WK_SUCCESS && wk_directory_exists(path) != WK_SUCCESS) {
        WK_LOG_ERROR("error creating directory: %s", path);
        return WK_FAILURE;
    }
    return WK_SUCCESS;
}

int path_tree_init() {
    const PathText root = g_homeRoot.get();
    if (create_path(root.text) != WK_SUCCESS) {
        WK_LOG_ERROR("unable to create root directory (%s).", root.text);
        return WK_FAILURE;
    }
    for (const char* folder : {"lib", "bin", "log"}) {
        if (create_path(PathText{root.text, "/", folder}.text) != WK_SUCCESS) {
            WK_LOG_ERROR("unable to create %s directory.", folder);
            return WK_FAILURE;
        }
    }
    return WK_SUCCESS;
}

std::string_view lastComponent(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == path.npos ? path : path.substr(slash + 1);
}

/// Nothing without a slash, and when a buffer of `size` would have no byte to spare.
std::optional<std::string_view> folderPart(const char* path, int size) {
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    if (!slash || slash - path + 1 >= size) {
        return std::nullopt;
    }
    return std::string_view{path, slash};
}

/// Null when `path` has no home prefix.
const char* afterHomePrefix(const char* path) {
    if (path && *path == '~') {
        return path + 1;
    }
    const bool namesVariable = path && wk_strncasecmpA(path, kHomeVariable.data(), kHomeVariable.size()) == 0;
    return namesVariable ? path + kHomeVariable.size() : nullptr;
}

/// glibc crashes on arithmetic that is or becomes empty, and on "${NAME:?}" for an empty variable.
bool isSafeToExpand(std::string_view path) {
    const size_t question = path.find('?', path.find("${"));
    const bool hasCheckedVariable = path.find('}', question) != path.npos;
    return path.find("$((") == path.npos && path.find("$[") == path.npos && !hasCheckedVariable;
}

} // namespace

int wk_path_init(const char* app, int location) {
    if (!app) {
        WK_LOG_ERROR("no appname specified.");
        return WK_FAILURE;
    }
    g_appName.set({app});
    if (const auto home = homeFolder()) {
        g_homeRoot.set({*home, kHomeVendorFolder, "/", app});
    }
    g_predeployedRoot.set({kProgramData, kVendorFolder, "/", app});
    if (wk_path_set_location(location) != WK_SUCCESS) {
        WK_LOG_ERROR("unable to establish orvent %s dir.", app);
        return WK_FAILURE;
    }
    return WK_SUCCESS;
}

int wk_path_set_location(int location) {
    if (create_path(PathText{homeFolder().value_or(""), kHomeVendorFolder}.text) != WK_SUCCESS) {
        WK_LOG_ERROR("unable to create directory.");
        return WK_FAILURE;
    }
    const int result = path_tree_init();
    if (location == WK_PATH_LOCATION_PREDEPLOYED) {
        const PathText root{g_predeployedRoot.get().text, "/"};
        if (wk_directory_exists(root.text) != WK_SUCCESS) {
            WK_LOG_ERROR("Orvent predeploy directory corrupt (%s)", root.text);
            return WK_FAILURE;
        }
    }
    if (result == WK_SUCCESS) {
        g_location = location;
    }
    return result;
}

int wk_path_set_home_path(const char* app) {
    if (!app) {
        WK_LOG_ERROR("no appname specified.");
        return WK_FAILURE;
    }
    const auto home = homeFolder();
    if (!home) {
        WK_LOG_ERROR("wk_path_to_home failed");
        return WK_FAILURE;
    }
    const PathText vendorFolder{*home, kHomeVendorFolder};
    const bool created = create_path(vendorFolder.text) == WK_SUCCESS;
    g_homeRoot.set(created ? PathText{vendorFolder.text, "/", app} : PathText{*home});
    if (!created || path_tree_init() != WK_SUCCESS) {
        WK_LOG_ERROR("path_tree_init/create_path failed");
        return WK_FAILURE;
    }
    return WK_SUCCESS;
}

int wk_path_get_location() {
    return g_location;
}

int wk_path_is_location_resources() {
    return g_location == WK_PATH_LOCATION_RESOURCES;
}

uint8_t wk_path_is_agentless() {
    return g_agentless;
}

void wk_path_set_agentless(uint8_t on) {
    g_agentless = on;
}

uint8_t wk_is_wardkeep_app() {
    static const bool answer = std::strcmp(g_appName.get().text, "wardkeep") == 0;
    return answer;
}

int wk_path_contain_predeployed_location() {
    WK_LOG_ERROR("function, wk_path_contain_predeployed_location, not implemented");
    return WK_FAILURE;
}

int wk_path_to_home(char* out, int size) {
    const auto home = homeFolder();
    return home ? writeText(out, size, {*home}) : WK_FAILURE;
}

int wk_path_get_user_home(char* out, int size) {
    return wk_path_to_home(out, size);
}

int wk_path_get_home_root(char* out, int size) {
    return writeText(out, size, {g_homeRoot.get().text, "/"});
}

int wk_path_get_predeployed_root(char* out, int size) {
    return writeText(out, size, {g_predeployedRoot.get().text, "/"});
}

int wk_path_get_appdata_dir(char* out, int size) {
    return writeText(out, size, {kProgramData});
}

int wk_path_get_programdata_dir(char* out, int size) {
    return wk_path_get_appdata_dir(out, size);
}

int wk_path_get_lib_dir(char* out, int size) {
    return writeText(out, size, {locationRoot().text, "/lib"});
}

int wk_path_get_lib_file(char* out, const char* name, int size) {
    return name ? writeText(out, size, {locationRoot().text, "/lib/", name}) : WK_FAILURE;
}

int wk_path_get_bin_dir(char* out, int size) {
    return writeText(out, size, {locationRoot().text, "/bin"});
}

int wk_path_get_bin_file(char* out, const char* name, int size) {
    return name ? writeText(out, size, {locationRoot().text, "/bin/", name}) : WK_FAILURE;
}

int wk_path_get_l10n_dir(char* out, int size) {
    return writeText(out, size, {locationRoot().text, "/l10n"});
}

int wk_path_get_log_dir(char* out, int size) {
    return writeText(out, size, {g_homeRoot.get().text, "/log"});
}

int wk_path_get_log_file(char* out, const char* name, int size) {
    return name ? writeText(out, size, {g_homeRoot.get().text, "/log/", name}) : WK_FAILURE;
}

int wk_path_get_temp_dir(char*, int) {
    return WK_FAILURE;
}

int wk_path_chdir(const char* path) {
    return wk_result(path && chdir(path) == 0);
}

int wk_path_getcwd(char* out, int size) {
    return wk_result(isBuffer(out, size) && getcwd(out, static_cast<size_t>(size)));
}

int wk_path_get_flickagent_current(char* out, int size) {
    if (!isBuffer(out, size)) {
        return WK_FAILURE;
    }
    const auto pid = wk_get_pid();
    char executable[WK_MAX_PATH]{};
    if (wk_get_process_full_path(pid, executable, sizeof executable) != WK_SUCCESS) {
        WK_LOG_ERROR("failed to obtain current directory path for process with PID %d", static_cast<int>(pid));
        return WK_FAILURE;
    }
    if (wk_path_dirname(executable, out, size) != WK_SUCCESS) {
        WK_LOG_ERROR("failed to get directory path from process path %s", executable);
        return WK_FAILURE;
    }
    return WK_SUCCESS;
}

int wk_path_join(char* out, int size, const char* dir, const char* name) {
    if (!dir) {
        return WK_FAILURE;
    }
    return name ? writeText(out, size, {dir, "/", name}) : writeText(out, size, {dir});
}

int wk_path_dirname(const char* path, char* out, int size) {
    const auto folder = folderPart(path, size);
    return folder ? writeText(out, size, {*folder}) : WK_FAILURE;
}

int wk_path_basename(const char* path, char* out, int size) {
    return path ? writeText(out, size, {lastComponent(path)}) : WK_FAILURE;
}

int wk_path_parent_name(const char* path, char* out, int size) {
    auto folder = folderPart(path, size);
    if (!folder || folder->empty()) {
        return WK_FAILURE;
    }
    if (folder->ends_with('/')) {
        folder->remove_suffix(1);
    }
    return writeText(out, size, {lastComponent(*folder)});
}

int wk_path_is_absolute(const char* path) {
    return path && *path == '/' && !std::strstr(path, "..");
}

int wk_path_is_executable(const char* path) {
    struct stat status {};
    return wk_result(path && stat(path, &status) == 0 && (status.st_mode & S_IXOTH) != 0);
}

int wk_path_has_home_prefix(const char* path) {
    return wk_result(afterHomePrefix(path) != nullptr);
}

char* wk_path_expand_home(const char* path) {
    const char* rest = afterHomePrefix(path);
    const auto home = rest ? homeFolder() : std::nullopt;
    return home ? strdup(PathText{*home, rest}.text) : nullptr;
}

char* wk_create_absolute_path(const char* path) {
    if (!path) {
        return nullptr;
    }
    wordexp_t words{};
    const ScopeExit release{[&] { wordfree(&words); }};
    if (const int error = isSafeToExpand(path) ? wordexp(path, &words, WRDE_NOCMD | WRDE_UNDEF) : WRDE_SYNTAX) {
        WK_LOG_DEBUG("wordexp failed for path %s with the return code %d", path, error);
        return nullptr;
    }
    if (words.we_wordc == 0) {
        WK_LOG_DEBUG("Error : wordexp returned success but the wordcount is not positive!");
        return nullptr;
    }
    return strdup(words.we_wordv[0]);
}

int wk_path_resolve_to_absolute(const char* path, char* resolved) {
    if (!path || !resolved) {
        WK_LOG_ERROR("Invalid parameter");
        return 0;
    }
    // The system's own limit may be larger than the caller's buffer.
    const Malloced<char> canonical{realpath(path, nullptr)};
    if (canonical && std::strlen(canonical.get()) < WK_MAX_RESOLVED_PATH) {
        wk_strlcpyA(resolved, canonical.get(), WK_MAX_RESOLVED_PATH);
        return 1;
    }
    if (canonical) {
        errno = ENAMETOOLONG;
    }
    WK_LOG_ERRNO(WK_LEVEL_ERROR, "Failed to resolve real path for : %s", path);
    return 0;
}

int wk_path_mktemp_name(char* out, int size) {
    constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6];
    while (getentropy(random, sizeof random) == 0) {
        std::string name = "qdx_";
        for (const unsigned char byte : random) {
            name += kAlphabet[byte % kAlphabet.size()];
        }
        if (struct stat status{}; lstat(name.c_str(), &status) != 0) {
            return errno == ENOENT ? writeText(out, size, {name}) : WK_FAILURE;
        }
    }
    return WK_FAILURE;
}
