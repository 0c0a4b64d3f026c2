// Files.
#include "wk_file.h"

#include "Posix.h"
#include "SourceFile.h"
#include "UniqueFd.h"
#include "wk_log.h"
#include "wk_string.h"
#include "wk_sys.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr size_t kCopyBlockSize = 16 * 1024;

bool isPlainFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_nlink <= 1;
}

bool copyBytes(int from, int to) {
    char block[kCopyBlockSize];
    while (const ssize_t count = read(from, block, sizeof block)) {
        if (count < 0) {
            if (errno != EINTR) {
                return false;
            }
            continue;
        }
        if (!platform::writeAll(to, {block, static_cast<size_t>(count)})) {
            return false;
        }
    }
    return true;
}

int notImplemented(const WkLogSite& site, const char* path) {
    if (!wk_is_null_or_empty(path)) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "function, %s, not implemented", site.function);
    }
    return WK_FAILURE;
}

} // namespace

int wk_file_exists(const char* path) {
    if (!path) {
        return WK_FAILURE;
    }
    struct stat status {};
    if (lstat(path, &status) == 0) {
        return WK_SUCCESS;
    }
    return errno == EACCES ? EACCES : WK_FAILURE;
}

int wk_file_is_symlink(const char* path) {
    struct stat status {};
    return wk_result(wk_file_lstat(path, &status) == WK_SUCCESS && S_ISLNK(status.st_mode));
}

int wk_file_lstat(const char* path, struct stat* status) {
    return wk_result(path && status && lstat(path, status) == 0);
}

int wk_file_inodes_match(const struct stat* a, const struct stat* b) {
    if (!a || !b) {
        WK_LOG_DEBUG("Improper inputs");
        return WK_FAILURE;
    }
    return wk_result(a->st_ino == b->st_ino && a->st_dev == b->st_dev);
}

uint32_t wk_file_get_size(const char* path) {
    struct stat status {};
    return wk_file_lstat(path, &status) == WK_SUCCESS ? static_cast<uint32_t>(status.st_size) : 0;
}

int64_t wk_file_get_mod_time(const char* path) {
    struct stat status {};
    return path && stat(path, &status) == 0 ? status.st_mtime : -1;
}

int64_t wk_file_get_birth_time(const char* path) {
    return path ? platform::birthTime(path) : -1;
}

int wk_file_open(const char* path, int flags, mode_t mode) {
    if (!path) {
        return WK_FAILURE;
    }
    struct stat examined {};
    const bool existed = lstat(path, &examined) == 0;
    if (existed ? !isPlainFile(examined) : errno != ENOENT) {
        return WK_FAILURE;
    }

    // Anything may have been put at the path since, so the open file is examined again.
    struct stat opened {};
    UniqueFd file = platform::openRegularFile(path, (flags & ~O_TRUNC) | O_NOFOLLOW, mode, opened);
    if (!file || !isPlainFile(opened)) {
        return WK_FAILURE;
    }
    if (existed && wk_file_inodes_match(&examined, &opened) != WK_SUCCESS) {
        return WK_FAILURE;
    }
    if ((flags & O_TRUNC) != 0 && ftruncate(file.get(), 0) != 0) {
        return WK_FAILURE;
    }
    return file.release();
}

int wk_file_close(int fd) {
    return close(fd);
}

int wk_file_read(int fd, void* buffer, uint32_t length) {
    return static_cast<int>(read(fd, buffer, length));
}

int wk_file_write(int fd, const void* buffer, uint32_t length) {
    return static_cast<int>(platform::SizeSignalHeld{}.write(fd, buffer, length));
}

int wk_file_copy(const char* source, const char* destination) {
    if (!source || !destination) {
        return WK_FAILURE;
    }
    struct stat original {};
    const UniqueFd from = platform::openSourceFile(source, original);
    if (!from) {
        return WK_FAILURE;
    }
    struct stat replaced {};
    if (stat(destination, &replaced) == 0 && wk_file_inodes_match(&original, &replaced) == WK_SUCCESS) {
        return WK_FAILURE;
    }
    // A link planted at the destination would have its target truncated.
    UniqueFd to{wk_file_open(destination, O_WRONLY | O_CREAT | O_TRUNC, DEFFILEMODE)};
    return wk_result(to && copyBytes(from.get(), to.get()) && to.close());
}

int wk_file_move(const char* source, const char* destination) {
    return wk_result(source && destination && rename(source, destination) == 0);
}

int wk_file_rename_with_tries(const char* source, const char* destination, int tries, int pauseMs) {
    if (!source || !destination || tries < 1 || pauseMs < 1) {
        return WK_FAILURE;
    }
    for (int attempt = 1; wk_file_move(source, destination) != WK_SUCCESS; ++attempt) {
        if (attempt == tries) {
            WK_LOG_ERROR("unable to rename file (%s) after %d attempts.", source, tries);
            return WK_FAILURE;
        }
        WK_LOG_WARN("unable to rename file (%s) retrying in %d milliseconds.", source, pauseMs);
        wk_sleep_ms(pauseMs);
    }
    return WK_SUCCESS;
}

int wk_file_remove(const char* path) {
    struct stat status {};
    if (!path || stat(path, &status) != 0) {
        return WK_FAILURE;
    }
    if (status.st_uid == 0) {
        errno = EPERM; // Callers log the reason.
        return WK_FAILURE;
    }
    return wk_result(unlink(path) == 0);
}

int wk_file_delete(const char* path) {
    struct stat status {};
    return wk_result(wk_file_lstat(path, &status) == WK_SUCCESS && !S_ISLNK(status.st_mode) && unlink(path) == 0);
}

int wk_file_chmod(const char* path, mode_t mode) {
    return wk_result(path && chmod(path, mode) == 0);
}

int wk_file_readonly(const char* path) {
    return notImplemented(__func__, path);
}

int wk_file_remove_readonly_attrib(const char* path) {
    return notImplemented(__func__, path);
}

int wk_file_unsupported() {
    return WK_FAILURE;
}
