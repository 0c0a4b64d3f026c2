// Files.
#pragma once

#include "wk_error.h"

#include <cstdint>
#include <sys/stat.h>

// Looking at a file

/// Looks at the path itself, not at a link's target: WK_SUCCESS, EACCES when it may not be looked at, or WK_FAILURE.
VEXA_C_API int wk_file_exists(const char* path);

/// Whether something is, or for all we may know could be, at `path`.
inline bool wk_file_is_present(const char* path) {
    return wk_file_exists(path) != WK_FAILURE;
}

VEXA_C_API int wk_file_is_symlink(const char* path);
VEXA_C_API int wk_file_lstat(const char* path, struct stat* status);
/// Whether both records describe the same file.
VEXA_C_API int wk_file_inodes_match(const struct stat* a, const struct stat* b);

/// The low 32 bits of the size of the path itself; 0 on failure.
VEXA_C_API uint32_t wk_file_get_size(const char* path);

/// Seconds since the epoch, of a link's target; -1 on failure.
VEXA_C_API int64_t wk_file_get_mod_time(const char* path);
/// The same for the time of creation, which not every file system keeps.
VEXA_C_API int64_t wk_file_get_birth_time(const char* path);

// Reading and writing

/// Like `open`, but only for a regular file that has no other name: links of both kinds are refused, and nothing is
/// truncated until the open file is known to be the one examined. Anything else in the file's place, such as a pipe,
/// fails at once and is not waited for. The descriptor is closed on exec.
VEXA_C_API int wk_file_open(const char* path, int flags, mode_t mode);
VEXA_C_API int wk_file_close(int fd);
/// One read or write each: the number of bytes, or -1. A write that starts at the file size limit fails with EFBIG
/// instead of raising SIGXFSZ.
VEXA_C_API int wk_file_read(int fd, void* buffer, uint32_t length);
VEXA_C_API int wk_file_write(int fd, const void* buffer, uint32_t length);

// Whole files

/// Follows a link at the source, which must lead to a regular file: a pipe, a device or a file of /proc or /sys, which
/// may never end, fails at once. The destination is opened as `wk_file_open` opens it, so a link or a hard-linked file
/// there is refused. It stays as it was when the source cannot be opened or is the same file.
VEXA_C_API int wk_file_copy(const char* source, const char* destination);

/// Replaces the destination in one step. A failed move leaves both paths as they were.
VEXA_C_API int wk_file_move(const char* source, const char* destination);
/// `wk_file_move`, tried up to `tries` times. Both numbers must be positive.
VEXA_C_API int wk_file_rename_with_tries(const char* source, const char* destination, int tries, int pauseMs);

/// Fails for root's files. A link is judged by its target's owner, and is itself removed.
VEXA_C_API int wk_file_remove(const char* path);
/// Fails for a link, and does not mind who owns the file.
VEXA_C_API int wk_file_delete(const char* path);

VEXA_C_API int wk_file_chmod(const char* path, mode_t mode);

// Not provided on this platform: these always fail.

VEXA_C_API int wk_file_readonly(const char* path);
VEXA_C_API int wk_file_remove_readonly_attrib(const char* path);
VEXA_C_API int wk_file_unsupported();
