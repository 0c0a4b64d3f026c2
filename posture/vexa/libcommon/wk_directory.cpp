// Directories, and operations on whole trees.
//
// The walks build their paths in strings that are never cut, so the system itself refuses one that is too long.
#include "wk_directory.h"

#include "Owner.h"
#include "UniqueFd.h"
#include "wk_file.h"
#include "wk_log.h"
#include "wk_string.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <unistd.h>

struct wk_dir_stream {
    Owner<DIR, closedir> dir;
    const dirent* entry = nullptr;
};

namespace {

using FileId = std::pair<dev_t, ino_t>;

FileId idOf(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

bool isDotEntry(std::string_view name) {
    return name == "." || name == "..";
}

bool entryHasType(const wk_dir_handle* handle, unsigned char type) {
    if (!handle || !handle->stream || !handle->stream->entry) {
        return false;
    }
    if (const unsigned char listed = handle->stream->entry->d_type; listed != DT_UNKNOWN) {
        return listed == type;
    }
    const std::string path = std::string(handle->path) + '/' + handle->name;
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && IFTODT(status.st_mode) == type;
}

/// Shows `visit` each entry until it returns false. False when the directory cannot be opened or read.
template <typename Visitor>
bool forEachEntry(const std::string& path, Visitor visit) {
    wk_dir_handle handle{};
    const ScopeExit close{[&] { wk_directory_close(&handle); }};
    if (wk_directory_open(path.c_str(), &handle) != WK_SUCCESS) {
        return false;
    }
    while (visit(handle)) {
        if (wk_directory_read(&handle) != WK_SUCCESS) {
            return errno == 0;
        }
    }
    return true;
}

/// A directory on a walk's way down, and how far the walk has come in it.
struct Level {
    std::string path;
    FileId id;
    std::vector<std::string> names;
    size_t next = 0;

    bool isDone() const { return next == names.size(); }
    std::string takePath() { return path + '/' + names[next++]; }
    const std::string& takenName() const { return names[next - 1]; }
    void skipRest() { next = names.size(); }
};

class TreeCopy {
public:
    TreeCopy(std::string source, std::string destination)
        : m_source(std::move(source)), m_destination(std::move(destination)) {}

    bool run() {
        bool complete = wk_directory_exists(m_source.c_str()) == WK_SUCCESS && copyEntry(m_source);
        while (!m_levels.empty()) {
            if (m_levels.back().isDone()) {
                m_levels.pop_back();
            } else if (!copyEntry(m_levels.back().takePath())) {
                complete = false;
            }
        }
        return complete;
    }

private:
    bool copyEntry(const std::string& path) {
        struct stat status {};
        if (stat(path.c_str(), &status) != 0) {
            return false;
        }
        const std::string target = m_destination + path.substr(m_source.size());
        if (S_ISDIR(status.st_mode)) {
            return enter(path, idOf(status), target);
        }
        // Reading a pipe or a device may never end.
        return S_ISREG(status.st_mode) && wk_file_copy(path.c_str(), target.c_str()) == WK_SUCCESS;
    }

    bool enter(const std::string& path, FileId id, const std::string& target) {
        if (m_targets.contains(id) || std::ranges::find(m_levels, id, &Level::id) != m_levels.end()) {
            return false;
        }
        auto names = wk_directory_list(path);
        if (!names) {
            return false;
        }
        wk_directory_create(target.c_str());
        // A link in the copy's place would lead the copy elsewhere.
        struct stat created {};
        if (lstat(target.c_str(), &created) != 0 || !S_ISDIR(created.st_mode)) {
            return false;
        }
        m_targets.insert(idOf(created));
        m_levels.push_back({.path = path, .id = id, .names = std::move(*names)});
        return true;
    }

    std::string m_source;
    std::string m_destination;
    std::vector<Level> m_levels;
    std::set<FileId> m_targets;
};

/// With a slash at its end, a path names a link's target even to `lstat`.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

/// Someone else may be able to put a link in place of a directory during the walk, as under /tmp. So entries are
/// removed by name from an open directory that is known to be the one examined, never by their paths.
class TreeRemoval {
public:
    bool run(const std::string& top) {
        if (struct stat status{}; lstat(top.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !enter(top, status)) {
            return false;
        }
        while (m_current) {
            if (!m_levels.back().isDone()) {
                removeNextEntry();
            } else if (m_levels.size() > 1) {
                leave();
            } else {
                return removeUnlessRoots(AT_FDCWD, top, AT_REMOVEDIR);
            }
        }
        return false;
    }

private:
    static UniqueFd openIfSame(const std::string& path, FileId id) {
        UniqueFd directory{open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        struct stat status {};
        return directory && fstat(directory.get(), &status) == 0 && idOf(status) == id ? std::move(directory)
                                                                                       : UniqueFd{};
    }

    /// A link is judged by its target's owner; one that dangles has none.
    static bool removeUnlessRoots(int directory, const std::string& name, int flags) {
        struct stat target {};
        const bool spared = fstatat(directory, name.c_str(), &target, 0) == 0 ? target.st_uid == 0 : errno == EACCES;
        return !spared && unlinkat(directory, name.c_str(), flags) == 0;
    }

    bool enter(const std::string& path, const struct stat& status) {
        UniqueFd directory = openIfSame(path, idOf(status));
        auto names = directory ? wk_directory_list(path) : std::nullopt;
        if (!names) {
            return false;
        }
        m_current = std::move(directory);
        m_levels.push_back({.path = path, .id = idOf(status), .names = std::move(*names)});
        return true;
    }

    void removeNextEntry() {
        Level& level = m_levels.back();
        const std::string path = level.takePath();
        struct stat status {};
        const bool examined = path.size() < WK_MAX_PATH &&
                              fstatat(m_current.get(), level.takenName().c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
        if (examined && S_ISDIR(status.st_mode)) {
            enter(path, status);
        } else if (!examined || !removeUnlessRoots(m_current.get(), level.takenName(), 0)) {
            level.skipRest();
        }
    }

    /// A directory that stays needs no report: it keeps the top from going.
    void leave() {
        m_levels.pop_back();
        const Level& parent = m_levels.back();
        m_current = openIfSame(parent.path, parent.id);
        if (m_current) {
            removeUnlessRoots(m_current.get(), parent.takenName(), AT_REMOVEDIR);
        }
    }

    std::vector<Level> m_levels;
    /// The directory of the last level.
    UniqueFd m_current;
};

class DirectorySearch {
public:
    DirectorySearch(const WkLogSite& site, const struct stat& wanted, int depth, int maxDepth, int maxCount)
        : m_site(site), m_wanted(wanted), m_depthLeft(int64_t{maxDepth} - depth), m_maxCount(maxCount) {}

    bool run(const std::string& directory) {
        enter(directory);
        while (!m_levels.empty()) {
            if (m_levels.back().isDone()) {
                m_levels.pop_back();
                m_examined.pop_back();
                countExamined();
                continue;
            }
            const std::string path = m_levels.back().takePath();
            struct stat status {};
            if (lstat(path.c_str(), &status) != 0) {
                WK_LOG_AT(m_site, WK_LEVEL_DEBUG, "Could not get information for file : '%s'", path.c_str());
            } else if (wk_file_inodes_match(&m_wanted, &status) == WK_SUCCESS) {
                return true;
            } else if (!enter(path)) {
                countExamined();
            }
        }
        return false;
    }

private:
    bool enter(const std::string& path) {
        if (std::ssize(m_levels) > m_depthLeft) {
            WK_LOG_AT(m_site, WK_LEVEL_WARN, "Past the max depth permissible");
            return false;
        }
        std::vector<std::string> subdirectories;
        const bool listed = forEachEntry(path, [&](const wk_dir_handle& entry) {
            if (wk_directory_entry_is_dir(&entry) == WK_SUCCESS && !isDotEntry(entry.name)) {
                subdirectories.emplace_back(entry.name);
            }
            return m_maxCount > 0;
        });
        if (!listed) {
            WK_LOG_AT(m_site, WK_LEVEL_DEBUG, "Could not open directory '%s'", path.c_str());
            return false;
        }
        m_levels.push_back({.path = path, .id = {}, .names = std::move(subdirectories)});
        m_examined.push_back(0);
        return true;
    }

    void countExamined() {
        if (!m_levels.empty() && ++m_examined.back() >= m_maxCount) {
            WK_LOG_AT(m_site, WK_LEVEL_WARN, "More than %d directories in the current folder", m_maxCount);
            m_levels.back().skipRest();
        }
    }

    /// The operation that searches, which the records are logged for.
    WkLogSite m_site;
    const struct stat& m_wanted;
    int64_t m_depthLeft;
    int m_maxCount;
    std::vector<Level> m_levels;
    std::vector<int> m_examined;
};

} // namespace

int wk_directory_exists(const char* path) {
    struct stat status {};
    return wk_result(path && stat(path, &status) == 0 && S_ISDIR(status.st_mode));
}

int wk_directory_create(const char* path) {
    return wk_result(path && mkdir(path, S_IRWXU) == 0);
}

int wk_directory_create_recursive(const char* path) {
    if (wk_directory_exists(path) == WK_SUCCESS) {
        return WK_SUCCESS;
    }
    if (!path) {
        return WK_FAILURE;
    }
    const std::string_view whole = path;
    for (size_t end = 0; end != whole.npos;) {
        end = whole.find('/', end + 1);
        const std::string prefix{whole.substr(0, end)};
        // Creating comes first, so that losing a race with another creator is no failure.
        if (wk_directory_create(prefix.c_str()) != WK_SUCCESS && wk_directory_exists(prefix.c_str()) != WK_SUCCESS) {
            return WK_FAILURE;
        }
    }
    return WK_SUCCESS;
}

int wk_directory_rename(const char* oldPath, const char* newPath) {
    return wk_file_move(oldPath, newPath);
}

int wk_directory_open(const char* path, wk_dir_handle* handle) {
    if (!path || !handle) {
        return WK_FAILURE;
    }
    *handle = {};
    handle->stream = new (std::nothrow) wk_dir_stream;
    if (!handle->stream) {
        return WK_FAILURE;
    }
    handle->stream->dir.reset(opendir(path));
    if (wk_directory_read(handle) != WK_SUCCESS) {
        return WK_FAILURE;
    }
    wk_strlcpyA(handle->path, path, sizeof handle->path);
    return WK_SUCCESS;
}

int wk_directory_read(wk_dir_handle* handle) {
    if (!handle || !handle->stream || !handle->stream->dir) {
        return WK_FAILURE;
    }
    errno = 0;
    handle->stream->entry = readdir(handle->stream->dir.get());
    if (!handle->stream->entry) {
        return WK_FAILURE;
    }
    wk_strlcpyA(handle->name, handle->stream->entry->d_name, sizeof handle->name);
    return WK_SUCCESS;
}

int wk_directory_close(wk_dir_handle* handle) {
    if (!handle || !handle->stream) {
        return WK_FAILURE;
    }
    delete std::exchange(handle->stream, nullptr);
    return WK_SUCCESS;
}

int wk_directory_entry_is_dir(const wk_dir_handle* handle) {
    return wk_result(entryHasType(handle, DT_DIR));
}

int wk_directory_entry_is_link(const wk_dir_handle* handle) {
    return wk_result(entryHasType(handle, DT_LNK));
}

std::optional<std::vector<std::string>> wk_directory_list(const std::string& path) {
    std::vector<std::string> names;
    const bool listed = forEachEntry(path, [&](const wk_dir_handle& entry) {
        if (!isDotEntry(entry.name)) {
            names.emplace_back(entry.name);
        }
        return true;
    });
    return listed ? std::optional{std::move(names)} : std::nullopt;
}

int wk_directory_copy(const char* source, const char* destination) {
    return wk_result(source && destination && TreeCopy(source, withoutTrailingSlashes(destination)).run());
}

int wk_directory_remove(const char* path) {
    return wk_result(path && TreeRemoval().run(withoutTrailingSlashes(path)));
}

int wk_directory_is_sub_dir(const char* path, const char* directory, int maxDepth, int maxCount) {
    if (!path || !directory) {
        return WK_FAILURE;
    }
    struct stat wanted {};
    if (lstat(path, &wanted) != 0) {
        WK_LOG_WARN("Could not get file information for : '%s'", path);
        return WK_FAILURE;
    }
    return wk_directory_do_dirs_match(&wanted, directory, 0, maxDepth, maxCount);
}

int wk_directory_do_dirs_match(const struct stat* wanted, const char* directory, int depth, int maxDepth,
                               int maxCount) {
    return wk_result(wanted && directory &&
                     DirectorySearch(__func__, *wanted, depth, maxDepth, maxCount).run(directory));
}
