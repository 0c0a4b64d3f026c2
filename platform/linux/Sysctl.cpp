// The process table and the argument areas, made from /proc.
#include <sys/sysctl.h>

#include "ProcFs.h"
#include "ReadFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <span>
#include <unistd.h>

namespace {

namespace procfs = platform::procfs;

constexpr int kArgumentAreaSize = sizeof(int) + PATH_MAX + 1;

int failWith(int error) {
    errno = error;
    return -1;
}

template <typename T>
int answer(std::span<const T> values, void* out, size_t* size) {
    if (out && *size < values.size_bytes()) {
        return failWith(ENOMEM);
    }
    if (out && !values.empty()) {
        std::memcpy(out, values.data(), values.size_bytes());
    }
    *size = values.size_bytes();
    return 0;
}

std::optional<kinfo_proc> readEntry(int pid) {
    // Positions among the fields that follow the name.
    enum Field { State = 0, Parent = 1, Threads = 17, ExitSignal = 35 };

    // The line reads "pid (name) fields", and the name may hold anything, brackets too.
    const std::string line = platform::readRegularFile(procfs::pathOf(pid, "stat")).value_or("");
    const size_t nameStart = line.find('(') + 1;
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    const auto fields = procfs::split(std::string_view(line).substr(nameEnd + 1), ' ');
    // /proc also answers for the ids of threads, which are known by having no exit signal.
    if (fields.size() <= ExitSignal || fields[ExitSignal] == "-1") {
        return std::nullopt;
    }
    // A process whose first thread has ended shows as a zombie while the others still run.
    const bool ended = (fields[State] == "Z" || fields[State] == "X") && procfs::toNumber(fields[Threads]) <= 1;

    kinfo_proc entry{};
    entry.kp_proc.p_pid = pid;
    entry.kp_proc.p_stat = ended ? SZOMB : SRUN;
    line.copy(entry.kp_proc.p_comm, std::min(nameEnd - nameStart, MAXCOMLEN), nameStart);
    entry.kp_eproc.e_ppid = procfs::toNumber(fields[Parent]);
    return entry;
}

int answerEntries(std::span<const int> pids, void* out, size_t* size) {
    std::vector<kinfo_proc> entries;
    for (const int pid : pids) {
        if (const auto entry = readEntry(pid)) {
            entries.push_back(*entry);
        }
    }
    return answer<kinfo_proc>(entries, out, size);
}

int answerTable(void* out, size_t* size) {
    const auto pids = procfs::listNumbers("/proc");
    if (!pids) {
        return -1;
    }
    if (!out) {
        *size = pids->size() * sizeof(kinfo_proc);
        return 0;
    }
    return answerEntries(*pids, out, size);
}

int answerArgumentArea(int pid, void* out, size_t* size) {
    auto path = procfs::readLink(procfs::pathOf(pid, "exe"));
    if (!path) {
        return -1;
    }
    // The kernel marks the path of an executable that was removed or replaced, as by an upgrade.
    constexpr std::string_view kDeleted = " (deleted)";
    if (path->ends_with(kDeleted) && access(path->c_str(), F_OK) != 0) {
        path->resize(path->size() - kDeleted.size());
    }
    return answer<char>(std::string(sizeof(int), '\0') + *path + '\0', out, size);
}

} // namespace

int sysctl(int* name, unsigned length, void* out, size_t* size, void* newValue, size_t /*newSize*/) {
    if (newValue) {
        return failWith(EPERM);
    }
    if (!name || !size || length < 2 || name[0] != CTL_KERN) {
        return failWith(EINVAL);
    }
    if (length == 2 && name[1] == KERN_ARGMAX) {
        return answer<int>({&kArgumentAreaSize, 1}, out, size);
    }
    if (length == 3 && name[1] == KERN_PROCARGS2) {
        return answerArgumentArea(name[2], out, size);
    }
    if ((length == 3 || length == 4) && name[1] == KERN_PROC && name[2] == KERN_PROC_ALL) {
        return answerTable(out, size);
    }
    if (length == 4 && name[1] == KERN_PROC && name[2] == KERN_PROC_PID) {
        return answerEntries({&name[3], 1}, out, size);
    }
    return failWith(EINVAL);
}
