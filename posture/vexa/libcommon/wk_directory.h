// Directories.
#pragma once

#include "wk_error.h"

/// Whether `path` is a directory or a link to one.
VEXA_C_API int wk_directory_exists(const char* path);

/// Creates one directory that only its owner may use. Its parent must exist.
VEXA_C_API int wk_directory_create(const char* path);
