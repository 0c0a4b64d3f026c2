// Starts executables whose signature has been verified.
#include "wk_process.h"

#include "Spawn.h"
#include "wk_file_verify.h"
#include "wk_log.h"
#include "wk_string.h"

namespace {

constexpr int kMaxArguments = 253;
constexpr int kMaxWords = 255;
constexpr size_t kCommandLineSize = 2048;
constexpr size_t kLaunchTextSize = 4097;
constexpr int kNotStarted = 0;
constexpr int kNoFlags = 0;

enum class Kinship { Child, Detached };

void logLaunch(const WkLogSite& site, const char* const* vector) {
    char text[kLaunchTextSize] = "";
    for (; *vector; ++vector) {
        wk_strlcatA(text, *vector, sizeof text);
        wk_strlcatA(text, " ", sizeof text);
    }
    WK_LOG_AT(site, WK_LEVEL_DEBUG, "launching process (%s)", text);
}

int launch(const WkLogSite& site, Kinship kinship, const char* path, int argc, char** argv, const char* signer) {
    if (!path || (argc > 0 && !argv) || wk_file_verify(path, signer, WK_SIGNATURE_CODE) != WK_SUCCESS) {
        return kNotStarted;
    }
    const char* vector[1 + kMaxArguments + 1] = {path};
    for (int i = 0; i < argc && argv[i]; ++i) {
        if (i == kMaxArguments) {
            WK_LOG_AT(site, WK_LEVEL_ERROR, "too many arguments for (%s)", path);
            return kNotStarted;
        }
        vector[1 + i] = argv[i];
    }
    logLaunch(site, vector);
    const platform::Spawner spawner;
    const pid_t child = kinship == Kinship::Child ? spawner.start(vector) : platform::startDetached(spawner, vector);
    if (child < 0) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "error forking process.");
        return kNotStarted;
    }
    return child;
}

/// The words of a command line, which point into its copy.
struct Words {
    explicit Words(const char* commandLine) {
        wk_strlcpyA(line, commandLine, sizeof line);
        wk_split_command_line(line, &count, words, kMaxWords);
    }
    Words(const Words&) = delete;
    Words& operator=(const Words&) = delete;

    char line[kCommandLineSize] = "";
    char* words[kMaxWords] = {};
    int count = 0;
};

} // namespace

int wk_launch_process_return_pid(const char* path, int argc, char** argv, const char* signer, int /*flags*/) {
    return launch(__func__, Kinship::Child, path, argc, argv, signer);
}

int wk_launch_process_detached(const char* path, int argc, char** argv, const char* signer) {
    return launch("wk_launch_process_return_pid", Kinship::Detached, path, argc, argv, signer);
}

int wk_launch_process_cmdline_return_pid(const char* path, const char* commandLine, const char* signer) {
    Words words{commandLine};
    return wk_launch_process_return_pid(path, words.count, words.words, signer, kNoFlags);
}

// Their callers get no id to reap the child by, so it is not theirs.

int wk_launch_process_argv(const char* path, int argc, char** argv, const char* signer) {
    if (wk_is_null_or_empty(path)) {
        return WK_ERROR_INVALID_PARAMETER;
    }
    return wk_result(wk_launch_process_detached(path, argc, argv, signer) != kNotStarted);
}

int wk_launch_process(const char* path, const char* commandLine, const char* signer) {
    if (wk_is_null_or_empty(path)) {
        return WK_ERROR_INVALID_PARAMETER;
    }
    Words words{commandLine};
    return wk_result(wk_launch_process_detached(path, words.count, words.words, signer) != kNotStarted);
}
