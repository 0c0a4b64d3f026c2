// Signals processes and waits for them.
#include "wk_process.h"

#include "ProcessList.h"
#include "Spawn.h"
#include "wk_log.h"
#include "wk_sys.h"

#include <cstring>

namespace {

constexpr int kNoSignal = 0;

/// To the system, 0 is the caller's group, -1 everyone, and any other negative number a group.
bool namesOneProcess(uint32_t pid) {
    return static_cast<pid_t>(pid) > 0;
}

int sendSignal(uint32_t pid, int signal) {
    return wk_result(namesOneProcess(pid) && kill(static_cast<pid_t>(pid), signal) == 0);
}

int signalByName(const char* name, int signal) {
    const ProcessList all{name ? wk_get_process_list() : nullptr};
    if (!all) {
        return WK_FAILURE;
    }
    for (const wk_process_info& process : all) {
        if (std::strcmp(process.name, name) == 0) {
            sendSignal(process.pid, signal);
        }
    }
    return WK_SUCCESS;
}

int exitCode(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status);
    }
    return WIFSTOPPED(status) ? WSTOPSIG(status) : status;
}

} // namespace

int wk_process_exists(uint32_t pid) {
    return sendSignal(pid, kNoSignal);
}

int wk_kill_process(uint32_t pid) {
    return sendSignal(pid, SIGKILL);
}

int wk_terminate_process(uint32_t pid) {
    return sendSignal(pid, SIGTERM);
}

int wk_kill_processes_by_name(const char* name) {
    return signalByName(name, SIGKILL);
}

int wk_terminate_processes_by_name(const char* name) {
    return signalByName(name, SIGTERM);
}

int wk_force_kill_process_tree(uint32_t pid) {
    const auto leader = static_cast<pid_t>(pid);
    // The group of process 1 would be named -1, which means everyone.
    const bool allowed = leader > 1;
    if (allowed && getpgid(leader) == leader) {
        return kill(-leader, SIGKILL);
    }
    if (!allowed || wk_kill_process(pid) != WK_SUCCESS) {
        WK_LOG_ERROR("Could not kill process (pid: %d)", pid);
        return WK_FAILURE;
    }
    WK_LOG_DEBUG("Successfully killed process (pid: %d) but killing of process tree was not attempted", pid);
    return WK_SUCCESS;
}

int wk_force_kill_process_by_pid(uint32_t pid) {
    const ProcessList all{wk_get_process_list()};
    if (!all) {
        WK_LOG_ERRNO(WK_LEVEL_ERROR, "Failed to get process list");
        return WK_FAILURE;
    }
    if (!all.find(pid)) {
        return WK_FAILURE;
    }
    const int result = wk_kill_process(pid);
    if (result != WK_SUCCESS) {
        WK_LOG_ERROR("Failed to force kill process with PID: %d, rc: %d", pid, result);
    }
    return result;
}

int wk_wait_for_process(uint32_t pid, int* code) {
    if (!code) {
        return WK_ERROR_GENERAL;
    }
    int status = -1;
    if (!namesOneProcess(pid) || !platform::waitForChild(static_cast<pid_t>(pid), &status)) {
        WK_LOG_ERROR("waitpid failed, pid=%u", pid);
        return WK_ERROR_GENERAL;
    }
    *code = exitCode(status);
    return WK_SUCCESS;
}

int wk_try_get_process_exit_code(uint32_t pid, int* code, int attempts, int delayMs) {
    if (!code || !namesOneProcess(pid)) {
        return WK_FAILURE;
    }
    const auto child = static_cast<pid_t>(pid);
    for (int made = 0; made < attempts; ++made) {
        if (made > 0) {
            wk_sleep_ms(delayMs);
        }
        if (wk_process_exists(pid) != WK_SUCCESS) {
            WK_LOG_WARN(" Process with pid %d doesn't exist.", pid);
            *code = 0;
            return WK_SUCCESS;
        }
        WK_LOG_DEBUG("Attempt(%d) to collect exitcode of process(id:%d).", made + 1, pid);
        if (int status = -1; waitpid(child, &status, WNOHANG) == child) {
            *code = exitCode(status);
            WK_LOG_DEBUG("Collected exitcode(%u) of process(id:%d).", *code, pid);
            return WK_SUCCESS;
        }
    }
    return WK_FAILURE;
}
