// Directories, and operations on whole trees.
#pragma once

#include "wk_error.h"

#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

/// Whether `path` is a directory or a link to one.
VEXA_C_API int wk_directory_exists(const char* path);

/// Creates one directory that only its owner may use. Its parent must exist.
VEXA_C_API int wk_directory_create(const char* path);
/// The same with every missing parent. Succeeds when the directory exists already.
VEXA_C_API int wk_directory_create_recursive(const char* path);

VEXA_C_API int wk_directory_rename(const char* oldPath, const char* newPath);

// Reading a directory. Entries come in the system's order, "." and ".." among them.

/// Belongs to the caller, and to one thread at a time.
struct wk_dir_handle {
    char path[WK_MAX_PATH];
    /// Of the current entry.
    char name[WK_MAX_PATH];
    /// Null when no directory is open.
    struct wk_dir_stream* stream;
};

/// Makes the first entry the current one. Close the handle afterwards, also when this fails.
VEXA_C_API int wk_directory_open(const char* path, wk_dir_handle* handle);
/// Moves on to the next entry. Fails at the end, where it sets `errno` to 0.
VEXA_C_API int wk_directory_read(wk_dir_handle* handle);
VEXA_C_API int wk_directory_close(wk_dir_handle* handle);

/// About the current entry itself, not about a link's target.
VEXA_C_API int wk_directory_entry_is_dir(const wk_dir_handle* handle);
VEXA_C_API int wk_directory_entry_is_link(const wk_dir_handle* handle);

/// The names of all entries but "." and "..". Nothing when the directory cannot be read to its end.
/// [not exported]
std::optional<std::vector<std::string>> wk_directory_list(const std::string& path);

// Trees. However deep one is, a walk needs little stack and few descriptors.

/// Follows links in the source. In the copy, refuses a link found where it is about to make a folder or write a file;
/// a folder that is swapped for a link after that check is followed, so the copy's place must be closed to others.
/// Copies all that it can, and fails when anything is left out: what cannot be read or written, a device or pipe, a
/// directory that leads back up the tree or into the copy, and what a link in the copy stands in the place of.
VEXA_C_API int wk_directory_copy(const char* source, const char* destination);

/// Follows no link, not even one that appears meanwhile, and refuses a `path` that is one. Leaves what belongs to root,
/// as `wk_file_remove` judges it; a file that stays ends the work on its directory.
VEXA_C_API int wk_directory_remove(const char* path);

/// Whether `path` is a directory below `directory`, with at most `maxDepth` directories between the two. The search
/// follows no link, and gives up on a directory after `maxCount` of its subdirectories.
VEXA_C_API int wk_directory_is_sub_dir(const char* path, const char* directory, int maxDepth, int maxCount);
/// That search, for the directory with the status `wanted`, when `directory` lies at `depth` already.
VEXA_C_API int wk_directory_do_dirs_match(const struct stat* wanted, const char* directory, int depth, int maxDepth,
                                          int maxCount);
