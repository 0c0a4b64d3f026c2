// Files. Nothing here deletes a file that belongs to root.
#pragma once

#include "wk_error.h"

#include <cstdint>

/// Looks at the path itself, not at a link's target: WK_SUCCESS, EACCES when it may not be looked at, or WK_FAILURE.
VEXA_C_API int wk_file_exists(const char* path);

/// Whether something is, or for all we may know could be, at `path`.
inline bool wk_file_is_present(const char* path) {
    return wk_file_exists(path) != WK_FAILURE;
}

/// The low 32 bits of the size of the path itself; 0 on failure.
VEXA_C_API uint32_t wk_file_get_size(const char* path);

/// Replaces the destination in one step. A failed move leaves both paths as they were.
VEXA_C_API int wk_file_move(const char* source, const char* destination);

/// Fails for root's files. A link is judged by its target's owner, and is itself removed.
VEXA_C_API int wk_file_remove(const char* path);
