// Waiting, clocks, file tests and signals. The text files are in sysutils_text.cpp.
#include "sysutils.h"

#include "AppLog.h"
#include "Owner.h"
#include "SafeStrings.h"

#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/sysctl.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr uint32_t kMillisPerSecond = 1000;
constexpr uint32_t kMicrosPerMilli = 1000;
constexpr uint64_t kMicrosPerSecond = 1'000'000;
constexpr long kNanosPerMilli = 1'000'000;

std::string errorText(int error) {
    return std::generic_category().message(error);
}

/// The status of `path`, for the test at `site`. That the `kind` of thing is missing is not worth a record.
std::optional<struct stat> statusOf(const LogSite& site, const char* kind, const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        return status;
    }
    if (const int error = errno; error != ENOENT) {
        APP_LOG_RETURN_CODE_AT(site, "_tstat", error, nullptr, "%s: %s\nError: %s", kind, path.c_str(),
                               errorText(error).c_str());
    }
    return std::nullopt;
}

template <size_t Size>
std::string formatTime(const char* format, const tm& time) {
    char text[Size];
    return {text, std::strftime(text, Size, format, &time)};
}

} // namespace

int tqn_select(int count, fd_set* readSet, fd_set* writeSet, fd_set* exceptionSet, const CTimeVal* timeout) {
    CTimeVal wait = timeout ? *timeout : CTimeVal{};
    CTimeVal deadline{};
    deadline.TimeStamp();
    deadline += wait;
    do {
        const int ready = select(count, readSet, writeSet, exceptionSet, &wait);
        if (ready != -1) {
            return ready;
        }
        if (const int error = errno; error != EINTR) {
            APP_LOG_ERROR("tqn_select failed with errno: %d", error);
            errno = error;
            return -1;
        }
        CTimeVal now{};
        now.TimeStamp();
        wait = timeout ? deadline : now;
        wait -= now;
    } while (!timeout || wait.CompareTime({}) > 0);

    // An interrupted call leaves the sets as they were given, which would read as "all ready".
    for (fd_set* set : {readSet, writeSet, exceptionSet}) {
        for (int fd = 0; set && fd < count; ++fd) {
            FD_CLR(fd, set);
        }
    }
    return 0;
}

int milliseconds_sleep(uint32_t milliseconds) {
    // Not usleep: its microseconds would wrap in 32 bits above 71 minutes.
    const timespec wait{.tv_sec = milliseconds / kMillisPerSecond,
                        .tv_nsec = milliseconds % kMillisPerSecond * kNanosPerMilli};
    return nanosleep(&wait, nullptr) == 0 ? 0 : -1;
}

uint64_t GetCurrentTimeMicroseconds() {
    CTimeVal now{};
    if (now.TimeStamp() != 0) {
        return 0;
    }
    return static_cast<uint64_t>(now.tv_sec) * kMicrosPerSecond + static_cast<uint64_t>(now.tv_usec);
}

uint32_t GetCurrentTimeMillis() {
    return static_cast<uint32_t>(GetCurrentTimeMicroseconds() / kMicrosPerMilli);
}

time_t GetCurrentTimeSeconds() {
    return std::time(nullptr);
}

long TimeNow(tm* now) {
    if (!now) {
        return GLOBAL_ERROR_BAD_PARAMETER;
    }
    const time_t seconds = GetCurrentTimeSeconds();
    localtime_r(&seconds, now);
    return 0;
}

long TimeNowToString(const char* format, char* buffer, uint32_t size) {
    if (!format || !buffer || size == 0) {
        return GLOBAL_ERROR_BAD_PARAMETER;
    }
    tm now{};
    TimeNow(&now);
    if (std::strftime(buffer, size, format, &now) == 0) {
        APP_LOG_RETURN_CODE_WITH("_tcsftime", 0, nullptr, "%s", format);
        buffer[0] = '\0';
        return GLOBAL_ERROR_UNEXPECTED;
    }
    return 0;
}

int unlink_file(const char* path) {
    if (!path) {
        return EINVAL;
    }
    return unlink(path) == 0 ? 0 : errno;
}

bool fileExists(const std::string& path) {
    const auto status = statusOf(__func__, "File", path);
    return status && (status->st_mode & S_IFREG) != 0;
}

bool directoryExists(const std::string& path) {
    const auto status = statusOf(__func__, "Directory", path);
    return status && S_ISDIR(status->st_mode);
}

bool fileIsReadable(const std::string& path) {
    const auto status = statusOf(__func__, "File", path);
    if (!status) {
        return false;
    }
    if (status->st_size == 0) {
        APP_LOG_WARN("File (%s) is empty.", path.c_str());
        return false;
    }
    if ((status->st_mode & S_IFREG) == 0 || (status->st_mode & S_IRUSR) == 0) {
        APP_LOG_WARN("File (%s) is not readable or is not a regular file.", path.c_str());
        return false;
    }
    return true;
}

bool ReleaseMemory() {
    return true;
}

bool install_sighdlr(int signalNumber, SignalHandler handler, SignalHandler* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    struct sigaction old {};
    const int error = sigaction(signalNumber, &action, &old) == 0 ? 0 : errno;
    if (previous) {
        *previous = error == 0 ? old.sa_handler : nullptr;
    }
    if (error != 0) {
        APP_LOG_RETURN_CODE_WITH("sigaction", error, nullptr, "Failed to install signal handler (%s). Signal# = %d.",
                                 errorText(error).c_str(), signalNumber);
    }
    return error == 0;
}

int GetBSDProcessList(kinfo_proc** list, size_t* count) {
    if (!list || *list || !count) {
        return EINVAL;
    }
    *count = 0;
    int query[] = {CTL_KERN, KERN_PROC, KERN_PROC_ALL};
    while (true) {
        size_t size = 0;
        if (sysctl(query, std::size(query), nullptr, &size, nullptr, 0) != 0) {
            return errno;
        }
        Malloced<kinfo_proc> table{static_cast<kinfo_proc*>(std::malloc(size))};
        if (!table) {
            return ENOMEM;
        }
        if (sysctl(query, std::size(query), table.get(), &size, nullptr, 0) == 0) {
            *list = table.release();
            *count = size / sizeof(kinfo_proc);
            return 0;
        }
        // ENOMEM says that the table has grown since it was measured.
        if (errno != ENOMEM) {
            return errno;
        }
    }
}

bool SysUtils::getFileInfo(const char* path, struct stat& info) {
    return path && stat(path, &info) == 0;
}

std::string SysUtils::GetFormattedTime(TIME_REPRESENTATION form) {
    tm now{};
    TimeNow(&now);
    switch (form) {
    case TIME_REPRESENTATION::FileSuffix: {
        char text[sizeof "_MMDD_hhmm"];
        safe_snprintfA(text, sizeof text, "_%02d%02d_%02d%02d", now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min);
        return text;
    }
    case TIME_REPRESENTATION::Asctime: {
        char text[sizeof "Www Mmm dd hh:mm:ss yyyy\n"];
        return asctime_r(&now, text) ? text : "";
    }
    case TIME_REPRESENTATION::WithZone:
        return formatTime<100>("%a %b %d %H:%M:%S %Y %Z", now);
    default:
        return formatTime<64>("%c", now);
    }
}
