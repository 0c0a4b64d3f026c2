// The posture logger: its settings, its three sinks and the rotation of its file.
#include "wk_log.h"

#include "NeverDestroyed.h"
#include "Owner.h"
#include "Posix.h"
#include "UniqueFd.h"
#include "wk_file.h"
#include "wk_log_crypt.h"
#include "wk_log_format.h"
#include "wk_path.h"
#include "wk_string.h"
#include "wk_thread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

namespace {

/// A sink's levels and its encrypt flag. Read without the lock, so that an unwanted record costs next to nothing.
class SinkMask {
public:
    void set(uint32_t mask) { m_bits.store(mask & (WK_LEVEL_ALL | WK_LEVEL_ENCRYPT), std::memory_order_relaxed); }
    uint32_t get() const { return m_bits.load(std::memory_order_relaxed); }

    bool isOn() const { return (get() & WK_LEVEL_ALL) != 0; }
    bool encrypts() const { return (get() & WK_LEVEL_ENCRYPT) != 0; }
    bool takes(uint32_t level, bool secret) const {
        const uint32_t bits = get();
        return (bits & level & WK_LEVEL_ALL) != 0 && ((bits & WK_LEVEL_ENCRYPT) != 0) == secret;
    }

private:
    std::atomic<uint32_t> m_bits{0};
};

// Written under the lock; all 0 while the logger is not started.
constinit SinkMask g_syslogMask;
constinit SinkMask g_fileMask;
constinit SinkMask g_callbackMask;

struct wk_log_state {
    char filePath[WK_MAX_PATH] = "";
    UniqueFd file;
    uint32_t maxFileSize = 5'000'000;
    int32_t backupCount = 5;
    /// While set, the logger's own records about the file cannot start another rotation.
    bool opening = false;
    /// Where the file ends, as this process has written it. Reading the end after every line would cost a system call
    /// each, as much as holding the size signal back; what other processes append makes its rotation come later, until
    /// the next look.
    off_t fileEnd = 0;
    unsigned linesSinceLook = 0;

    uint32_t reserved = 0;
    wk_log_callback callback = nullptr;
    wk_thread_t callbackThread{};
    char appName[WK_MAX_PATH] = "-=unknown=-";
    LineCipher cipher;
};

/// The only way to the state: holds the logger's lock, and is false while the logger is not started.
class Locked {
public:
    explicit operator bool() const { return m_state != nullptr; }
    wk_log_state& operator*() const { return *m_state; }
    wk_log_state* operator->() const { return m_state.get(); }

    void replace(std::shared_ptr<wk_log_state> state) { m_state = logger().state = std::move(state); }

    /// Drops the state without a word, unless the lock is taken: in a forked child its holder may not exist.
    static void abandon() {
        if (const std::unique_lock lock{logger().mutex, std::try_to_lock}) {
            logger().state = nullptr;
        }
    }

private:
    struct Logger {
        std::recursive_mutex mutex;
        std::shared_ptr<wk_log_state> state;
    };

    static Logger& logger() {
        static NeverDestroyed<Logger> instance;
        return *instance;
    }

    std::lock_guard<std::recursive_mutex> m_lock{logger().mutex};
    /// Shared, because a callback reached from under the lock may stop the logger.
    std::shared_ptr<wk_log_state> m_state = logger().state;
};

/// The plug-in never stops the logger, so unloading the library would leak the state and its open file.
__attribute__((destructor)) void releaseAtUnload() {
    Locked::abandon();
}

/// Applies `edit` to the state. Fails when there is none.
template <typename Edit>
int withState(Edit edit) {
    const Locked state;
    if (!state) {
        return WK_FAILURE;
    }
    edit(*state);
    return WK_SUCCESS;
}

template <typename Value>
Value setting(Value wk_log_state::*field) {
    const Locked state;
    return state ? (*state).*field : Value{};
}

void writeSyslog(const char* text) {
    syslog(LOG_DAEMON | LOG_NOTICE, "%s", text);
}

// The log file [all with the lock held]

struct Rotation {
    /// Why the oldest copy could not be removed, or 0.
    int removeError = 0;
    bool failed = false;
};

Rotation rotate_logfile(const wk_log_state& state) {
    const auto copyName = [&](int number) {
        std::array<char, WK_MAX_PATH + sizeof ".2147483647"> name{};
        wk_snprintfA(name.data(), name.size(), number == 0 ? "%s" : "%s.%d", state.filePath, number);
        return name;
    };
    Rotation rotation;
    if (state.backupCount < 0) {
        return rotation;
    }
    if (const auto oldest = copyName(state.backupCount);
        wk_file_is_present(oldest.data()) && wk_file_remove(oldest.data()) != WK_SUCCESS) {
        rotation.removeError = errno;
    }
    if (state.backupCount == 0) {
        return rotation; // The file itself was the oldest.
    }
    // Copies above a missing one stay where they are, so that a rotation looks at no more names than there are
    // copies: with a count as high as 2^31 it would look at that many, the lock held.
    int last = 0;
    while (last + 1 < state.backupCount && wk_file_is_present(copyName(last + 1).data())) {
        ++last;
    }
    for (int number = last; number >= 0 && !rotation.failed; --number) {
        const auto source = copyName(number);
        rotation.failed =
            wk_file_is_present(source.data()) && wk_file_move(source.data(), copyName(number + 1).data()) != WK_SUCCESS;
    }
    return rotation;
}

/// Takes back the last `count` bytes of the file, which this process has just appended, unless another process has
/// appended since.
void cutBack(int file, size_t count) {
    const int error = errno;
    const off_t end = lseek(file, 0, SEEK_CUR);
    if (struct stat status{}; end >= static_cast<off_t>(count) && fstat(file, &status) == 0 && status.st_size == end &&
                              ftruncate(file, end - static_cast<off_t>(count)) == 0) {
        lseek(file, end - static_cast<off_t>(count), SEEK_SET);
    }
    errno = error;
}

/// One write per line: nothing is held back, and lines of processes that share the file do not mix. A line that the
/// file takes only in part, as on a full disk, is taken out again: the next line would be glued to it, and a cut
/// enciphered line cannot be read. So every line is in the file whole, or not at all.
///
/// A host may set a file size limit at any time, at or below the file's size, where a write raises SIGXFSZ, which
/// kills a host that leaves the signal at its default action. So the signal is held back around the write, which then
/// fails with EFBIG, and the line is lost as on a full disk. No look at the limit beforehand could be sure of it.
bool appendLine(wk_log_state& state, std::string_view text) {
    const UniqueFd& file = state.file;
    char line[sizeof(LineCipher::Buffer)];
    const size_t length = text.copy(line, sizeof line - 1);
    line[length] = '\n';
    const size_t size = length + 1;
    const ssize_t count = platform::SizeSignalHeld{}.write(file.get(), line, size);
    const size_t written = count > 0 ? static_cast<size_t>(count) : 0;
    if (written == size) {
        state.fileEnd += static_cast<off_t>(size);
        return true;
    }
    if (written > 0) {
        cutBack(file.get(), written);
    }
    state.fileEnd = lseek(file.get(), 0, SEEK_END);
    return false;
}

/// The key line starts no rotation, or a size limit below its length would rotate without end. When the file does
/// not take it, the file is closed, so that the next line opens it again and tries first: lines enciphered with a
/// key that the file does not hold could never be read.
void writeKeyLine(wk_log_state& state) {
    LineCipher::Buffer buffer;
    const std::string_view keyLine = state.cipher.logKeyInfo(buffer);
    const bool written = !keyLine.empty() && appendLine(state, keyLine);
    if (!keyLine.empty() && !written) {
        state.file.close();
    }
    if (!written) {
        WK_LOG_AS("open_logfile", WK_LEVEL_ERROR, "Failed to log key info");
    }
}

/// The path may lie in a folder where anyone can plant a link or a pipe. A pipe would hang the host while nobody
/// reads it, and kill it with SIGPIPE when its reader leaves. Empty, with `errno` set, on failure.
UniqueFd openForAppending(const char* path) {
    UniqueFd file{open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, DEFFILEMODE)};
    if (struct stat status{}; file && fstat(file.get(), &status) == 0 && S_ISFIFO(status.st_mode)) {
        file.close();
        errno = ENXIO; // As for a pipe without a reader.
    }
    return file;
}

/// Goes straight to the system log, whatever the masks say.
void reportOpenFailure(const char* path, int error) {
    char reason[256] = "";
    platform::errorText(error, reason, sizeof reason);
    char message[LogLine::kSize];
    wk_snprintfA(message, sizeof message, "Fail to open log file: (%s) OSErrorStr(%s)", path, reason);
    const LogLine line{"", {WK_LEVEL_ERROR, __FILE_NAME__, "open_logfile", __LINE__}, message};
    writeSyslog(line.headerAndChunk().data());
}

/// Rotates a full file, then opens it. Trouble is logged only afterwards, so that those records have a file to go to.
void open_logfile(wk_log_state& state) {
    if (state.file || wk_is_null_or_empty(state.filePath)) {
        return;
    }
    const bool nested = std::exchange(state.opening, true);
    const ScopeExit done{[&] { state.opening = nested; }};

    // Of any size: one of 4 GiB or more would never be full in 32 bits.
    struct stat status {};
    const bool full = wk_file_lstat(state.filePath, &status) == WK_SUCCESS &&
                      static_cast<uintmax_t>(status.st_size) >= state.maxFileSize;
    const Rotation rotation = full && !nested ? rotate_logfile(state) : Rotation{};

    state.file = openForAppending(state.filePath);
    state.fileEnd = state.file ? lseek(state.file.get(), 0, SEEK_END) : 0;
    state.linesSinceLook = 0;
    if (!state.file) {
        reportOpenFailure(state.filePath, errno);
    } else if (g_fileMask.encrypts()) {
        writeKeyLine(state);
    }

    if (rotation.removeError != 0) {
        errno = rotation.removeError;
        WK_LOG_ERRNO_AS("rotate_logfile", WK_LEVEL_ERROR, "Could not delete log file");
    }
    if (rotation.failed && state.file) {
        WK_LOG_WARN("Log Rotating failed, keep using the original file %s.", state.filePath);
    }
}

void close_logfile(wk_log_state& state) {
    state.file.close();
}

void wk_log_file_write(wk_log_state& state, std::string_view text) {
    open_logfile(state);
    if (!state.file) {
        return;
    }
    appendLine(state, text);
    constexpr unsigned kLinesBetweenLooks = 64;
    if (++state.linesSinceLook == kLinesBetweenLooks || state.fileEnd >= state.maxFileSize) {
        state.linesSinceLook = 0;
        state.fileEnd = lseek(state.file.get(), 0, SEEK_END);
    }
    if (!state.opening && state.fileEnd >= state.maxFileSize) {
        close_logfile(state);
        open_logfile(state);
    }
}

// Records

void writeToCallback(uint32_t level, const char* text) {
    // The callback is out of the state while it runs, so that what it logs does not come back to it.
    wk_log_callback callback = nullptr;
    withState([&](wk_log_state& state) {
        if (wk_thread_is_current(state.callbackThread) == WK_SUCCESS) {
            callback = std::exchange(state.callback, nullptr);
        }
    });
    if (!callback) {
        return;
    }
    callback(level, text);
    withState([&](wk_log_state& state) {
        const bool replacedMeanwhile = state.callback || wk_thread_is_current(state.callbackThread) != WK_SUCCESS;
        if (!replacedMeanwhile) {
            state.callback = callback;
        }
    });
}

LogLine makeLine(const LogOrigin& origin, std::string_view message) {
    const Locked state;
    return {state ? state->appName : "", origin, message};
}

/// Hands `text` to `sink` if `mask` takes the record: as it is, or enciphered when it is secret.
template <typename Sink>
void deliver(const SinkMask& mask, const LogOrigin& origin, bool secret, std::string_view text, Sink sink) {
    if (!mask.takes(origin.level, secret)) {
        return;
    }
    LineCipher::Buffer buffer;
    if (secret) {
        const Locked state;
        text = state ? state->cipher.wk_log_encrypt_line(text, buffer) : "";
    }
    if (!text.empty()) {
        sink(text);
    }
}

void writeRecord(const LogOrigin& origin, bool secret, std::string_view message) {
    while (!message.empty()) {
        const LogLine line = makeLine(origin, message);
        deliver(g_syslogMask, origin, secret, line.headerAndChunk(), [](auto text) { writeSyslog(text.data()); });
        // One hold of the lock, so that no new key line can come between enciphering a line and writing it.
        withState([&](wk_log_state& state) {
            deliver(g_fileMask, origin, secret, line.whole(), [&](auto text) { wk_log_file_write(state, text); });
        });
        if (line.chunk().empty()) {
            return; // The header leaves no room.
        }
        deliver(g_callbackMask, origin, secret, line.chunk(),
                [&](auto text) { writeToCallback(origin.level, text.data()); });
        message.remove_prefix(line.chunk().size());
    }
}

VEXA_PRINTF(3, 0) void formatRecord(const LogOrigin& origin, bool secret, const char* format, va_list arguments) {
    va_list again;
    va_copy(again, arguments);
    const ScopeExit restore{[&again, error = errno] {
        va_end(again);
        errno = error;
    }};

    char usual[1024];
    const int length = std::vsnprintf(usual, sizeof usual, format, arguments);
    if (length < 0) {
        return;
    }
    const size_t size = static_cast<size_t>(length) + 1;
    if (size <= sizeof usual) {
        writeRecord(origin, secret, usual);
    } else if (const Malloced<char> large{static_cast<char*>(std::malloc(size))}) {
        wk_vsnprintfA(large.get(), size, format, again);
        writeRecord(origin, secret, large.get());
    }
}

bool anySinkWants(uint32_t level) {
    return ((g_syslogMask.get() | g_fileMask.get() | g_callbackMask.get()) & level) != 0;
}

} // namespace

void wk_log_write(uint32_t level, int sensitive, const char* file, const char* function, int line, const char* format,
                  ...) {
    if (!anySinkWants(level) || !file || !function || !format) {
        return;
    }
    // The endpoint-survey application keeps no secrets from its log.
    const bool secret = sensitive != 0 && wk_is_wardkeep_app() != 1;
    if (!g_syslogMask.takes(level, secret) && !g_fileMask.takes(level, secret) &&
        !g_callbackMask.takes(level, secret)) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    formatRecord({level, file, function, line}, secret, format, arguments);
    va_end(arguments);
}

void wk_last_strerror(uint32_t level, const char* file, const char* function, int line, const char* format, ...) {
    const int error = errno;
    char text[LogLine::kSize] = "";
    if (format) {
        va_list arguments;
        va_start(arguments, format);
        wk_vsnprintfA(text, sizeof text, format, arguments);
        va_end(arguments);
        wk_strlcatA(text, ": ", sizeof text);
    }
    const size_t used = std::strlen(text);
    if (const int failure = platform::errorText(error, text + used, sizeof text - used); failure != 0) {
        WK_LOG_ERROR("retrieving error string failed with errno=%d", failure);
        if (error != 0) {
            wk_snprintfA(text + used, sizeof text - used, "OS returns error code %d", error);
        }
    }
    wk_log_write(level, 0, file, function, line, "%s", text);
    errno = error;
}

int wk_log_init() {
    constexpr int kAlreadyStarted = 1;
    Locked state;
    if (state) {
        return kAlreadyStarted;
    }
    try {
        state.replace(std::make_shared<wk_log_state>());
    } catch (const std::bad_alloc&) {
        return WK_FAILURE;
    }
    openlog(nullptr, LOG_PID | LOG_NDELAY, LOG_DAEMON);
    WK_LOG_INFO("Logging system startup");
    return WK_SUCCESS;
}

int wk_log_configure(uint32_t syslogMask, uint32_t fileMask, uint32_t callbackMask, const char* filePath,
                     wk_log_callback callback, const char* appName) {
    const int started = wk_log_init();
    const bool configured =
        started != WK_FAILURE && wk_log_set_syslog_mask(syslogMask) == WK_SUCCESS &&
        (!appName || wk_log_set_app_name(appName) == WK_SUCCESS) && wk_log_set_file_mask(fileMask) == WK_SUCCESS &&
        wk_log_set_callback_mask(callbackMask) == WK_SUCCESS &&
        (!filePath || wk_log_set_file_path(filePath) == WK_SUCCESS) && wk_log_set_callback(callback) == WK_SUCCESS;
    if (!configured) {
        wk_log_free();
        return WK_FAILURE;
    }
    return started;
}

int wk_log_free() {
    WK_LOG_INFO("Logging system shutdown");
    Locked state;
    if (!state) {
        return WK_FAILURE;
    }
    for (SinkMask* mask : {&g_syslogMask, &g_fileMask, &g_callbackMask}) {
        mask->set(WK_LEVEL_OFF);
    }
    state.replace(nullptr);
    closelog();
    return WK_SUCCESS;
}

int wk_log_is_initialized() {
    return withState([](wk_log_state&) {});
}

int wk_log_set_syslog_mask(uint32_t mask) {
    return withState([&](wk_log_state&) { g_syslogMask.set(mask); });
}

uint32_t wk_log_get_syslog_mask() {
    return g_syslogMask.get();
}

int wk_log_set_file_mask(uint32_t mask) {
    return withState([&](wk_log_state& state) {
        g_fileMask.set(mask);
        if (g_fileMask.encrypts()) {
            state.cipher.initialize_key();
        }
        if (!g_fileMask.isOn()) {
            close_logfile(state);
        } else if (!state.file) {
            open_logfile(state);
        } else if (g_fileMask.encrypts()) {
            writeKeyLine(state);
        }
    });
}

uint32_t wk_log_get_file_mask() {
    return g_fileMask.get();
}

int wk_log_set_callback_mask(uint32_t mask) {
    return withState([&](wk_log_state&) { g_callbackMask.set(mask); });
}

uint32_t wk_log_get_callback_mask() {
    return g_callbackMask.get();
}

int wk_log_set_file_path(const char* path) {
    // Cut, a path that is too long would name another file.
    if (wk_is_null_or_empty(path) || wk_strnlenA(path, WK_MAX_PATH) == WK_MAX_PATH) {
        return WK_FAILURE;
    }
    return withState([&](wk_log_state& state) {
        wk_strlcpyA(state.filePath, path, sizeof state.filePath);
        close_logfile(state);
        if (g_fileMask.isOn()) {
            open_logfile(state);
        }
    });
}

int wk_log_get_file_path(char* out, size_t size) {
    return out && size > 0 ? withState([&](wk_log_state& state) { wk_strlcpyA(out, state.filePath, size); })
                           : WK_FAILURE;
}

int wk_log_set_app_name(const char* name) {
    return name ? withState([&](wk_log_state& state) { wk_strlcpyA(state.appName, name, sizeof state.appName); })
                : WK_FAILURE;
}

int wk_log_get_app_name(char* out, size_t size) {
    return out && size > 0 ? withState([&](wk_log_state& state) { wk_strlcpyA(out, state.appName, size); })
                           : WK_FAILURE;
}

int wk_log_set_callback(wk_log_callback callback) {
    return withState([&](wk_log_state& state) {
        state.callback = callback;
        state.callbackThread = callback ? wk_thread_self() : wk_thread_t{};
    });
}

wk_log_callback wk_log_get_callback() {
    return setting(&wk_log_state::callback);
}

int wk_log_set_max_file_size(uint32_t bytes) {
    return bytes > 0 ? withState([&](wk_log_state& state) { state.maxFileSize = bytes; }) : WK_FAILURE;
}

uint32_t wk_log_get_max_file_size() {
    return setting(&wk_log_state::maxFileSize);
}

int wk_log_set_backup_count(uint32_t count) {
    return count > 0 ? withState([&](wk_log_state& state) { state.backupCount = static_cast<int32_t>(count); })
                     : WK_FAILURE;
}

int32_t wk_log_get_backup_count() {
    return setting(&wk_log_state::backupCount);
}

int wk_log_set_reserved(uint32_t value) {
    return withState([&](wk_log_state& state) { state.reserved = value; });
}

uint32_t wk_log_get_reserved() {
    return setting(&wk_log_state::reserved);
}

int wk_log_set_line_key(const uint8_t* key) {
    if (!key) {
        return WK_FAILURE;
    }
    return withState(
        [&](wk_log_state& state) { std::copy_n(key, WK_LOG_LINE_KEY_SIZE, state.cipher.material.data()); });
}

int wk_log_get_line_key(uint8_t* out, size_t size) {
    if (!out || size == 0) {
        return WK_FAILURE;
    }
    const size_t count = std::min(size, WK_LOG_LINE_KEY_SIZE);
    return withState([&](wk_log_state& state) { std::copy_n(state.cipher.material.data(), count, out); });
}
