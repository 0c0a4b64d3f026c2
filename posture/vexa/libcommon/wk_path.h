// Where a posture application keeps its files, and utilities for path texts.
//
// The process has two roots, both empty until they are set: the home root, ~/.orvent/<application>, and the
// predeployed root, /opt/orvent/<application>. The home folder is that of the real user in the password database;
// HOME is not looked at. Every function may be called on any thread.
#pragma once

#include "wk_error.h"

#include <cstdint>

/// Which root holds the lib, bin and l10n folders: the predeployed one for every value but the first.
enum wk_path_location : int {
    WK_PATH_LOCATION_HOME = 1,
    WK_PATH_LOCATION_PREDEPLOYED = 2,
    WK_PATH_LOCATION_RESOURCES = 3,
};

/// The size of the buffer that `wk_path_resolve_to_absolute` fills.
constexpr size_t WK_MAX_RESOLVED_PATH = 1024;

// Settings

/// Stores the application's name, sets both roots and applies `wk_path_set_location`.
VEXA_C_API int wk_path_init(const char* app, int location);
/// Creates the home root with lib, bin and log. WK_PATH_LOCATION_PREDEPLOYED needs its root to exist.
/// A failure keeps the old location.
VEXA_C_API int wk_path_set_location(int location);
/// Sets and creates the home root of `app`, without making that the application's name.
VEXA_C_API int wk_path_set_home_path(const char* app);

VEXA_C_API int wk_path_get_location();
/// 1 for yes, 0 for no.
VEXA_C_API int wk_path_is_location_resources();
VEXA_C_API uint8_t wk_path_is_agentless();
VEXA_C_API void wk_path_set_agentless(uint8_t on);
/// 1 when the application is "wardkeep", else 0. The first answer holds for the life of the process.
/// Cheap, and never logs: the logger itself asks.
VEXA_C_API uint8_t wk_is_wardkeep_app();
/// Not provided: always fails.
VEXA_C_API int wk_path_contain_predeployed_location();

// Roots and folders

/// Both give the home folder.
VEXA_C_API int wk_path_to_home(char* out, int size);
VEXA_C_API int wk_path_get_user_home(char* out, int size);
/// These two end in a slash.
VEXA_C_API int wk_path_get_home_root(char* out, int size);
VEXA_C_API int wk_path_get_predeployed_root(char* out, int size);
/// Both give "/opt".
VEXA_C_API int wk_path_get_appdata_dir(char* out, int size);
VEXA_C_API int wk_path_get_programdata_dir(char* out, int size);

/// Under the root that the location picks.
VEXA_C_API int wk_path_get_lib_dir(char* out, int size);
VEXA_C_API int wk_path_get_lib_file(char* out, const char* name, int size);
VEXA_C_API int wk_path_get_bin_dir(char* out, int size);
VEXA_C_API int wk_path_get_bin_file(char* out, const char* name, int size);
VEXA_C_API int wk_path_get_l10n_dir(char* out, int size);
/// Always under the home root.
VEXA_C_API int wk_path_get_log_dir(char* out, int size);
VEXA_C_API int wk_path_get_log_file(char* out, const char* name, int size);
/// Not provided: always fails.
VEXA_C_API int wk_path_get_temp_dir(char* out, int size);

// The process's folders. A result that does not fit is a failure.

VEXA_C_API int wk_path_chdir(const char* path);
VEXA_C_API int wk_path_getcwd(char* out, int size);
/// The folder of the running executable.
VEXA_C_API int wk_path_get_flickagent_current(char* out, int size);

// Path texts. `out` may be the buffer that holds `dir` or `path`.

/// `dir`, and unless `name` is null a slash and `name`.
VEXA_C_API int wk_path_join(char* out, int size, const char* dir, const char* name);
/// What stands before the last slash. Fails without a slash, and unless `out` has a byte to spare.
VEXA_C_API int wk_path_dirname(const char* path, char* out, int size);
/// What stands after the last slash; all of `path` when there is none.
VEXA_C_API int wk_path_basename(const char* path, char* out, int size);
/// "b" for "/a/b/c.txt". Fails as `wk_path_dirname` does, and for an entry of the root folder.
VEXA_C_API int wk_path_parent_name(const char* path, char* out, int size);

/// 1 when `path` starts with a slash and has ".." nowhere, not even inside a name; else 0.
VEXA_C_API int wk_path_is_absolute(const char* path);
/// Whether the permission to execute is given to others.
VEXA_C_API int wk_path_is_executable(const char* path);
/// Whether `path` starts with "~" or, in any case, "$HOME".
VEXA_C_API int wk_path_has_home_prefix(const char* path);

/// `path` with the home folder in place of that prefix, for the caller to `free`. Null without the prefix.
VEXA_C_API char* wk_path_expand_home(const char* path);
/// The first word that a shell would make of `path`, for the caller to `free`. Runs no command: null for a command
/// substitution, as for a variable that is not defined, for arithmetic and for "${NAME?}".
VEXA_C_API char* wk_create_absolute_path(const char* path);
/// Writes the canonical path of an existing file, when it fits WK_MAX_RESOLVED_PATH. 1 for success, 0 for failure.
VEXA_C_API int wk_path_resolve_to_absolute(const char* path, char* resolved);

/// A name, "qdx_" and six characters, that nothing in the working directory has now. Creates nothing.
VEXA_C_API int wk_path_mktemp_name(char* out, int size);
