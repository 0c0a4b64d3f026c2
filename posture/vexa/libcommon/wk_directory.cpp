// Directories.
#include "wk_directory.h"

#include <sys/stat.h>

int wk_directory_exists(const char* path) {
    struct stat status {};
    return wk_result(path && stat(path, &status) == 0 && S_ISDIR(status.st_mode));
}

int wk_directory_create(const char* path) {
    return wk_result(path && mkdir(path, S_IRWXU) == 0);
}
