// Reads a job's state from the list that launchctl prints.
#include "wk_service.h"

#include "Owner.h"
#include "Spawn.h"
#include "wk_file_verify.h"
#include "wk_log.h"
#include "wk_string.h"

#include <optional>
#include <string>

namespace {

constexpr char kLaunchctl[] = "/bin/launchctl";
constexpr char kLaunchctlSigner[] = "Apple Code Signing Certification Authority";

struct Job {
    const char* pid;
    const char* status;
};

/// Starts launchctl with `output` as its standard output. Returns its id, or -1.
pid_t opencmd(const WkLogSite& site, uint32_t uid, UniqueFd output) {
    const std::string user = std::to_string(uid);
    const char* const ownJobs[] = {kLaunchctl, "list", nullptr};
    const char* const jobsOfUser[] = {kLaunchctl, "asuser", user.c_str(), kLaunchctl, "list", nullptr};

    platform::Spawner spawner;
    posix_spawn_file_actions_adddup2(spawner.actions(), output.get(), STDOUT_FILENO);
    const pid_t child = spawner.start(uid == WK_SERVICE_OWN_USER ? ownJobs : jobsOfUser);
    if (child < 0 && (errno == EAGAIN || errno == ENOMEM)) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "spawning child process failed");
    } else if (child < 0) {
        WK_LOG_ERROR("Failed at execvp with the error %d ", errno);
    }
    return child;
}

/// Reaps a child whose further output is of no interest, and which might otherwise keep the caller waiting.
void dismiss(pid_t child) {
    if (waitpid(child, nullptr, WNOHANG) == 0) {
        kill(child, SIGKILL);
        platform::waitForChild(child, nullptr);
    }
}

/// The next line, which need not end with a line feed. False at the end of the stream, and on an error.
bool readLine(FILE* stream, std::string& line) {
    line.clear();
    for (int c = 0; (c = std::getc(stream)) != '\n';) {
        if (c != EOF) {
            line += static_cast<char>(c);
        } else if (std::ferror(stream) && errno == EINTR) {
            std::clearerr(stream);
        } else {
            return !line.empty() && !std::ferror(stream);
        }
    }
    return true;
}

/// The columns of `line`, which is cut up for them, when it is that of the job `label`.
std::optional<Job> parseJob(const WkLogSite& site, char* line, std::string_view label) {
    constexpr char kSeparators[] = " \t\n";
    char* trimmed = wk_strtrimA(line);
    if (const std::string_view text = trimmed ? trimmed : ""; text.size() <= label.size() || !text.ends_with(label)) {
        return std::nullopt;
    }
    char* rest = nullptr;
    const char* pid = wk_strtok_rA(trimmed, kSeparators, &rest);
    const char* status = wk_strtok_rA(nullptr, kSeparators, &rest);
    const char* name = wk_strtok_rA(nullptr, kSeparators, &rest);
    if (!name) {
        WK_LOG_AT(site, WK_LEVEL_WARN, "Line does not have three columns.");
        return std::nullopt;
    }
    if (name != label) {
        WK_LOG_AT(site, WK_LEVEL_DEBUG, "picked a wrong line, daemon name mismatch");
        return std::nullopt;
    }
    return Job{.pid = pid, .status = status};
}

} // namespace

int wk_check_agent_status(const char* label, uint32_t uid, char* status, size_t statusSize, char* pid, size_t pidSize) {
    if (!label) {
        return WK_FAILURE;
    }
    if (wk_file_verify(kLaunchctl, kLaunchctlSigner, WK_SIGNATURE_CODE) != WK_SUCCESS) {
        WK_LOG_ERROR("signature verification for %s failed", kLaunchctl);
        return WK_FAILURE;
    }
    platform::Pipe pipe = platform::openPipe();
    const UniqueFile list{pipe.reader ? fdopen(pipe.reader.get(), "r") : nullptr};
    if (!list) {
        WK_LOG_ERROR("spawning child process failed");
        return WK_FAILURE;
    }
    pipe.reader.release();
    const pid_t child = opencmd(__func__, uid, std::move(pipe.writer));
    if (child < 0) {
        return WK_FAILURE;
    }
    const ScopeExit reap{[child] { dismiss(child); }};

    for (std::string line; readLine(list.get(), line);) {
        if (const auto job = parseJob(__func__, line.data(), label)) {
            wk_strlcpyA(status, job->status, statusSize);
            wk_strlcpyA(pid, job->pid, pidSize);
            return WK_SUCCESS;
        }
    }
    return WK_FAILURE;
}

int wk_service_strtolower(char* dst, const char* src, size_t size) {
    return wk_strtolowerA(dst, src, size);
}

int wk_service_string_not_empty(const char* text) {
    return wk_string_not_empty(text);
}
