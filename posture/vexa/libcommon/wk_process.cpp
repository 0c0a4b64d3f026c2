// Lists and finds processes in the kernel's process table.
#include "wk_process.h"

#include "ProcessList.h"
#include "wk_log.h"
#include "wk_path.h"
#include "wk_string.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <sys/sysctl.h>
#include <unistd.h>

namespace {

constexpr int kTableTries = 11;
constexpr int kShortName = 0;
constexpr int kFullPath = 1;

template <size_t Length>
bool query(int (&name)[Length], void* out, size_t& size) {
    return sysctl(name, Length, out, &size, nullptr, 0) == 0;
}

/// A copy of the process table.
struct Table {
    Malloced<kinfo_proc> entries;
    /// In bytes: the room before `fetch`, the answer after it.
    size_t size = 0;

    bool measure() { return ask(nullptr); }
    bool allocate() {
        entries.reset(static_cast<kinfo_proc*>(std::malloc(size)));
        return entries != nullptr;
    }
    bool fetch() { return ask(entries.get()); }

    int count() const { return static_cast<int>(size / sizeof(kinfo_proc)); }
    const kinfo_proc& operator[](int index) const { return entries.get()[index]; }

    bool ask(kinfo_proc* out) {
        int name[] = {CTL_KERN, KERN_PROC, KERN_PROC_ALL, 0};
        return query(name, out, size);
    }
};

/// Processes start while the table is being measured, so it gets room to spare and more than one try.
std::optional<Table> readTable(const WkLogSite& site) {
    for (int attempt = 1; attempt <= kTableTries; ++attempt) {
        Table table;
        if (!table.measure()) {
            WK_LOG_ERRNO_AT(site, WK_LEVEL_ERROR, "Failed to get the size needed for the process list");
            return std::nullopt;
        }
        table.size += table.size / 4;
        if (!table.allocate()) {
            WK_LOG_ERRNO_AT(site, WK_LEVEL_ERROR, "Failed to allocate buffer of size = %d",
                            static_cast<int>(table.size));
            return std::nullopt;
        }
        const bool fetched = table.fetch();
        if (fetched && table.size != 0) {
            return table;
        }
        if (errno != ENOMEM && table.size != 0) {
            WK_LOG_ERRNO_AT(site, WK_LEVEL_ERROR, "Failed to get process info");
            return std::nullopt;
        }
        WK_LOG_AT(site, WK_LEVEL_WARN, "Freeing resources to try one more time, attempt = %d", attempt);
    }
    WK_LOG_ERRNO_AT(site, WK_LEVEL_ERROR, "Failed to allocate memory. Number of tries are exhausted.");
    return std::nullopt;
}

/// Nothing when the query fails, with `errno` set, or finds no such process, with `errno` ESRCH.
std::optional<kinfo_proc> readEntry(uint32_t pid) {
    int name[] = {CTL_KERN, KERN_PROC, KERN_PROC_PID, static_cast<int>(pid)};
    kinfo_proc entry{};
    size_t size = sizeof entry;
    const bool answered = query(name, &entry, size);
    if (size != sizeof entry) {
        errno = ESRCH;
        return std::nullopt;
    }
    return answered ? std::optional(entry) : std::nullopt;
}

bool isZombie(const kinfo_proc& entry) {
    return entry.kp_proc.p_stat == SZOMB;
}

/// Leaves `path` as it is on failure.
void get_path_from_pid(int pid, std::span<char> path) {
    int roomQuery[] = {CTL_KERN, KERN_ARGMAX};
    int room = 0;
    size_t size = sizeof room;
    if (!query(roomQuery, &room, size)) {
        WK_LOG_ERRNO(WK_LEVEL_ERROR, "Failed KERN_ARGMAX sysctl for size (pid:%d)", pid);
        return;
    }
    size = static_cast<size_t>(room);
    const Malloced<char> area{static_cast<char*>(std::malloc(size + 1))};
    if (!area) {
        WK_LOG_ERRNO(WK_LEVEL_ERROR, "Failed to allocate memory. Could not add process (pid:%d)", pid);
        return;
    }
    int areaQuery[] = {CTL_KERN, KERN_PROCARGS2, pid};
    if (!query(areaQuery, area.get(), size) || size < sizeof(int)) {
        WK_LOG_ERRNO(WK_LEVEL_TRACE, "Failed KERN_PROCARGS2 sysctl (pid:%d)", pid);
        return;
    }
    area.get()[size] = '\0';
    wk_strlcpyA(path.data(), area.get() + sizeof(int), path.size());
    WK_LOG_TRACE("pid: %d, path: %s", pid, path.data());
}

/// Appends a record without a path. Null when there is no memory for it.
wk_process_info* appendEntry(ProcessList& list, const kinfo_proc& entry) {
    wk_process_info* record = list.append();
    if (record) {
        record->pid = static_cast<uint32_t>(entry.kp_proc.p_pid);
        wk_strlcpyA(record->name, entry.kp_proc.p_comm, sizeof record->name);
    }
    return record;
}

bool checkPathDelimiter(const WkLogSite& site, const char* path) {
    if (!std::strchr(path, '/')) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Cannot find path delimiter in full path");
        return false;
    }
    return true;
}

} // namespace

wk_list* wk_get_process_list() {
    const std::optional<Table> table = readTable(__func__);
    if (!table) {
        return nullptr;
    }
    WK_LOG_TRACE("Successfully allocated memory!");
    ProcessList list{wk_list_create()};
    if (!list) {
        WK_LOG_ERROR("Failed to allocate list");
        return nullptr;
    }
    WK_LOG_TRACE("Received %lu bytes from sysctl => %d entries", table->size, table->count());
    for (int i = table->count() - 1; i >= 0; --i) {
        const kinfo_proc& entry = (*table)[i];
        if (wk_process_info* record = appendEntry(list, entry)) {
            get_path_from_pid(entry.kp_proc.p_pid, record->path);
        } else {
            WK_LOG_ERRNO(WK_LEVEL_ERROR, "Failed to allocate memory for %d, %s", i, entry.kp_proc.p_comm);
        }
    }
    return list.empty() ? nullptr : list.release();
}

wk_list* wk_get_processes_by_name(const char* name) {
    const ProcessList all{name ? wk_get_process_list() : nullptr};
    if (!all) {
        return nullptr;
    }
    ProcessList named{wk_list_create()};
    for (const wk_process_info& process : all) {
        if (std::strcmp(process.name, name) == 0) {
            wk_process_info* copy = named.append();
            if (!copy) {
                return nullptr;
            }
            *copy = process;
        }
    }
    return named.release();
}

wk_list* wk_get_zombie_process_list() {
    Table table;
    if (!table.measure() || table.size == 0 || !table.allocate() || !table.fetch()) {
        return nullptr;
    }
    ProcessList zombies{wk_list_create()};
    for (int i = table.count() - 1; i >= 0; --i) {
        if (isZombie(table[i])) {
            appendEntry(zombies, table[i]);
        }
    }
    return zombies.empty() ? nullptr : zombies.release();
}

int wk_find_process_by_name(const char* name, wk_process_info* out) {
    // An empty name would equal the path of every process whose path is not known.
    if (wk_is_null_or_empty(name) || !out) {
        return WK_FAILURE;
    }
    for (wk_process_info& process : ProcessList{wk_get_process_list()}) {
        if (!wk_is_null_or_empty(process.path)) {
            wk_path_basename(process.path, process.name, sizeof process.name);
        }
        const bool matches = std::strcmp(process.name, name) == 0 || std::strcmp(process.path, name) == 0;
        if (matches && wk_is_pid_running(process.pid) == WK_SUCCESS) {
            *out = process;
            return WK_SUCCESS;
        }
    }
    return WK_FAILURE;
}

int wk_is_process_running(const char* name) {
    wk_process_info process;
    return wk_find_process_by_name(name, &process);
}

int wk_get_pid_by_name(const char* name, uint32_t* pid) {
    wk_process_info process;
    if (!pid || wk_find_process_by_name(name, &process) != WK_SUCCESS) {
        return WK_FAILURE;
    }
    *pid = process.pid;
    return WK_SUCCESS;
}

uint32_t wk_get_pid() {
    return static_cast<uint32_t>(getpid());
}

uint32_t wk_get_ppid() {
    return static_cast<uint32_t>(getppid());
}

uint32_t wk_get_parent_pid(uint32_t pid) {
    if (pid == 0) {
        return 0;
    }
    const auto entry = readEntry(pid);
    return entry ? static_cast<uint32_t>(entry->kp_eproc.e_ppid) : WK_INVALID_PID;
}

int wk_is_pid_running(uint32_t pid) {
    if (const auto entry = readEntry(pid)) {
        return isZombie(*entry) ? WK_ERROR_NO_ENTRY : WK_SUCCESS;
    }
    switch (errno) {
    case ESRCH:
        return WK_ERROR_NO_ENTRY;
    case EINVAL:
        return WK_ERROR_INVALID_PARAMETER;
    case ENOMEM:
        return WK_ERROR_NO_MEMORY;
    case EPERM:
        return WK_ERROR_PERMISSION;
    default:
        return WK_ERROR_GENERAL;
    }
}

int wk_is_process_zombie(uint32_t pid) {
    const auto entry = readEntry(pid);
    return wk_result(entry && isZombie(*entry));
}

int wk_is_child_process(uint32_t pid) {
    return wk_result(wk_get_parent_pid(pid) == wk_get_pid());
}

int wk_get_process_path(uint32_t pid, char* out, int size, int full) {
    if (!out || size < 1) {
        return WK_FAILURE;
    }
    const ProcessList all{wk_get_process_list()};
    if (!all) {
        WK_LOG_ERROR("Cannot get list of processes, pid %d cannot be searched", pid);
        return WK_FAILURE;
    }
    const wk_process_info* process = all.find(pid);
    if (!process) {
        return WK_FAILURE;
    }
    std::memset(out, 0, static_cast<size_t>(size));
    wk_strlcpyA(out, full == kShortName ? process->name : process->path, static_cast<size_t>(size));
    WK_LOG_DEBUG("Process %s with pid %d found in the list", process->name, pid);
    return WK_SUCCESS;
}

int wk_get_process_name(uint32_t pid, char* out, int size) {
    return wk_get_process_path(pid, out, size, kShortName);
}

int wk_get_process_full_path(uint32_t pid, char* out, int size) {
    return wk_result(wk_get_process_path(pid, out, size, kFullPath) == WK_SUCCESS && checkPathDelimiter(__func__, out));
}

int wk_is_name_of_this_process(const char* name) {
    if (!name) {
        WK_LOG_DEBUG("Passed in process name is NULL");
        return WK_FAILURE;
    }
    char ownName[sizeof wk_process_info::name];
    if (wk_get_process_name(wk_get_pid(), ownName, sizeof ownName) != WK_SUCCESS) {
        WK_LOG_DEBUG("Could not get process name");
        return WK_FAILURE;
    }
    if (wk_strcasecmpA(name, ownName) != 0) {
        WK_LOG_DEBUG("Match Failed : Process names are '%s' and '%s'", name, ownName);
        return WK_FAILURE;
    }
    return WK_SUCCESS;
}

int wk_is_current_process_path_match(const char* path) {
    char ownPath[WK_MAX_PATH] = "";
    if (wk_get_process_path(wk_get_pid(), ownPath, sizeof ownPath, kFullPath) == WK_SUCCESS) {
        checkPathDelimiter(__func__, ownPath);
    }
    WK_LOG_DEBUG("Process name: %s.", ownPath);
    return wk_result(path && std::strcmp(ownPath, path) == 0);
}

int wk_process_reserved() {
    return WK_SUCCESS;
}

int wk_process_unsupported() {
    return WK_FAILURE;
}
