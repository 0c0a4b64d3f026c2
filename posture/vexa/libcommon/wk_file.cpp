// Files.
#include "wk_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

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

uint32_t wk_file_get_size(const char* path) {
    struct stat status {};
    return path && lstat(path, &status) == 0 ? static_cast<uint32_t>(status.st_size) : 0;
}

int wk_file_move(const char* source, const char* destination) {
    return wk_result(source && destination && rename(source, destination) == 0);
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
