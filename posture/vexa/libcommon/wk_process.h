// The processes of the machine: listing, finding, signalling, awaiting and starting them.
// Nothing here keeps state, so any thread may call. A process may end at any time after it was seen.
#pragma once

#include "wk_error.h"
#include "wk_list.h"

#include <cstdint>

struct wk_process_info {
    uint32_t pid;
    /// The kernel's short name, which cuts a long one.
    char name[255];
    /// Of the executable. Empty when it cannot be read, as for another user's process.
    char path[WK_MAX_PATH];
};

/// The answer of `wk_get_parent_pid` when it has none.
constexpr uint32_t WK_INVALID_PID = 0xFFFFFFFF;

// Lists of `wk_process_info`, which the caller releases with `wk_list_free_with(list, free)`. Null on failure.

/// Every process, the last of the kernel's table first.
VEXA_C_API wk_list* wk_get_process_list();
/// The processes with this short name; may be empty.
VEXA_C_API wk_list* wk_get_processes_by_name(const char* name);
/// Without their paths. Null also when there is none.
VEXA_C_API wk_list* wk_get_zombie_process_list();

// Finding a live process by its path or by the path's last component; by its short name when the path is not known.

/// `out->name` is the name that was compared.
VEXA_C_API int wk_find_process_by_name(const char* name, wk_process_info* out);
VEXA_C_API int wk_is_process_running(const char* name);
VEXA_C_API int wk_get_pid_by_name(const char* name, uint32_t* pid);

// Asking by process id

VEXA_C_API uint32_t wk_get_pid();
VEXA_C_API uint32_t wk_get_ppid();
VEXA_C_API uint32_t wk_get_parent_pid(uint32_t pid);
/// WK_SUCCESS, WK_ERROR_NO_ENTRY for no process or a zombie, or the error of a failed query.
VEXA_C_API int wk_is_pid_running(uint32_t pid);
VEXA_C_API int wk_is_process_zombie(uint32_t pid);
VEXA_C_API int wk_is_child_process(uint32_t pid);
/// Whether there is such a process, a zombie too, that the caller may signal.
VEXA_C_API int wk_process_exists(uint32_t pid);

/// The short name when `full` is 0, else the path, which may be empty.
VEXA_C_API int wk_get_process_path(uint32_t pid, char* out, int size, int full);
VEXA_C_API int wk_get_process_name(uint32_t pid, char* out, int size);
/// Fails unless the path holds a "/".
VEXA_C_API int wk_get_process_full_path(uint32_t pid, char* out, int size);
/// Compares with the short name, without regard to case.
VEXA_C_API int wk_is_name_of_this_process(const char* name);
VEXA_C_API int wk_is_current_process_path_match(const char* path);

// Signals: "kill" is SIGKILL and "terminate" SIGTERM. These and the waits fail for an id that is not positive as a
// signed number, which the system would take for a whole group.

VEXA_C_API int wk_kill_process(uint32_t pid);
VEXA_C_API int wk_terminate_process(uint32_t pid);
/// By the short name. They succeed however many processes the signal reached.
VEXA_C_API int wk_kill_processes_by_name(const char* name);
VEXA_C_API int wk_terminate_processes_by_name(const char* name);
/// Kills the process group that `pid` leads, or else the process alone. Fails for process 1.
VEXA_C_API int wk_force_kill_process_tree(uint32_t pid);
/// Kills the process only if it is listed.
VEXA_C_API int wk_force_kill_process_by_pid(uint32_t pid);

// Waiting for a child. Its code is its exit status, or the number of the signal that ended it.

/// WK_SUCCESS or WK_ERROR_GENERAL.
VEXA_C_API int wk_wait_for_process(uint32_t pid, int* code);
/// Looks up to `attempts` times, `delayMs` apart. A process that is already gone succeeds with the code 0.
VEXA_C_API int wk_try_get_process_exit_code(uint32_t pid, int* code, int attempts, int delayMs);

// Starting an executable, once `wk_file_verify` has accepted it as `signer`'s. `path` is not searched for in PATH.
// The arguments, at most 253, follow the path. Nothing waits for the process.

/// The child's id, or 0 when nothing was started. The caller reaps the child. A null in `argv` ends the arguments
/// early. `flags` has no effect.
VEXA_C_API int wk_launch_process_return_pid(const char* path, int argc, char** argv, const char* signer, int flags);
/// The same with the words of `commandLine`, which may be null and is cut at 2047 characters. No shell is involved;
/// double quotes group words.
VEXA_C_API int wk_launch_process_cmdline_return_pid(const char* path, const char* commandLine, const char* signer);
/// `wk_launch_process_return_pid` for a caller that will not reap: the process is not its child. [not exported]
int wk_launch_process_detached(const char* path, int argc, char** argv, const char* signer);
/// These two give a result in place of the id: WK_ERROR_INVALID_PARAMETER for a null or empty path. With no id to
/// reap it by, the process is not the caller's child.
VEXA_C_API int wk_launch_process_argv(const char* path, int argc, char** argv, const char* signer);
VEXA_C_API int wk_launch_process(const char* path, const char* commandLine, const char* signer);

// The browser

/// Hands `url` to the browser, with "http://" in front unless it is http or https. Does not wait for the browser.
/// Only ASCII is accepted, and what goes beyond 2083 characters is cut. `length` is that of `url`.
VEXA_C_API int wk_launch_default_browser(const char* url, uint32_t length);

// These two have no effect on this system.

/// Returns WK_SUCCESS.
VEXA_C_API int wk_process_reserved();
/// Returns WK_FAILURE.
VEXA_C_API int wk_process_unsupported();
