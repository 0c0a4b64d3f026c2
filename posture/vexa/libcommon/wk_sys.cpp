// Sleeps, the wall clock, time texts, and facts about the system and the user.
#include "wk_sys.h"

#include "CFRef.h"
#include "Posix.h"
#include "SystemVersion.h"
#include "UserRecord.h"
#include "wk_file.h"
#include "wk_log.h"
#include "wk_string.h"
#include "wk_thread.h"

#include <algorithm>
#include <span>
#include <sys/time.h>
#include <sys/utsname.h>

namespace {

bool copyVersionText(CFDictionaryRef versions, CFStringRef key, std::span<char> out) {
    const CFTypeRef value = CFDictionaryGetValue(versions, key);
    if (!value) {
        return false;
    }
    const CFRef<CFStringRef> text{CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@"), value)};
    return text && CFStringGetCString(text.get(), out.data(), std::ssize(out), CFStringGetSystemEncoding());
}

const char* architecture() {
    utsname system{};
    const std::string_view machine = uname(&system) == 0 ? platform::machineName(system.machine) : "";
    if (machine == "x86_64") {
        return "x64";
    }
    if (machine == "ia64") {
        return "ia64";
    }
    if (machine == "ppc" || machine == "powerpc") {
        return "ppc";
    }
    if (machine == "arm64") {
        return "arm64";
    }
    if (machine.size() == 4 && machine.starts_with('i') && machine.ends_with("86")) {
        return "x86";
    }
    return "unknown";
}

bool architectureIsOneOf(std::initializer_list<std::string_view> names) {
    wk_osinfo info{};
    return wk_get_osinfo(&info) == WK_SUCCESS && std::ranges::find(names, std::string_view(info.arch)) != names.end();
}

} // namespace

int wk_sleep(int seconds) {
    if (seconds < 1) {
        return WK_FAILURE;
    }
    // Not `sleep`, whose count of the time left drops the fraction of a second at each signal.
    timespec left{.tv_sec = seconds, .tv_nsec = 0};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    return WK_SUCCESS;
}

int wk_sleep_once(int seconds) {
    return seconds < 1 ? WK_FAILURE : static_cast<int>(sleep(static_cast<unsigned>(seconds)));
}

int wk_sleep_ms(int milliseconds) {
    if (milliseconds < 1) {
        return WK_FAILURE;
    }
    const timespec duration{.tv_sec = milliseconds / 1000, .tv_nsec = milliseconds % 1000 * 1'000'000L};
    nanosleep(&duration, nullptr);
    return WK_SUCCESS;
}

time_t wk_get_time() {
    timeval now{};
    return gettimeofday(&now, nullptr) == 0 ? now.tv_sec : -1;
}

uint64_t wk_get_time_ms() {
    return wk_time_ms();
}

int wk_localtime(const time_t* time, struct tm* out) {
    return wk_result(time && out && localtime_r(time, out));
}

const char* wk_ctime(time_t time) {
    thread_local char text[25];
    char withLineFeed[26];
    wk_strlcpyA(text, ctime_r(&time, withLineFeed) ? withLineFeed : "", sizeof text);
    wk_strip_line_end(text); // Before the year 1000 the text is shorter, and its line feed fits.
    return text;
}

const char* wk_strftime(int32_t time, const char* format) {
    thread_local char text[128];
    const time_t wide = time;
    tm local{};
    tzset(); // localtime_r need not notice a change of time zone.
    return format && localtime_r(&wide, &local) && strftime(text, sizeof text, format, &local) > 0 ? text : nullptr;
}

int wk_get_osinfo(wk_osinfo* info) {
    CFRef<CFDictionaryRef> versions{_CFCopyServerVersionDictionary()};
    if (!versions) {
        versions.reset(_CFCopySystemVersionDictionary());
    }
    if (!info || !versions) {
        return WK_FAILURE;
    }
    if (!copyVersionText(versions.get(), _kCFSystemVersionProductNameKey, info->name)) {
        WK_LOG_ERROR("Failed to get OS name");
        return WK_FAILURE;
    }
    if (!copyVersionText(versions.get(), _kCFSystemVersionProductVersionKey, info->version)) {
        WK_LOG_ERROR("Failed to get OS version");
        return WK_FAILURE;
    }
    wk_strlcpyA(info->arch, architecture(), sizeof info->arch);
    return WK_SUCCESS;
}

int wk_is_os_x64() {
    return architectureIsOneOf({"x64"});
}

int wk_is_os_64bit() {
    return architectureIsOneOf({"x64", "ia64", "arm64"});
}

int wk_is_os_arm64() {
    return architectureIsOneOf({"arm64"});
}

int wk_is_fedora() {
    return wk_result(wk_file_is_present("/etc/fedora-release"));
}

int wk_get_username(char* out, int size) {
    if (!out || size < 1) {
        WK_LOG_ERROR("invalid input");
        return WK_FAILURE;
    }
    const uid_t uid = getuid();
    if (uid == static_cast<uid_t>(-1)) {
        WK_LOG_ERROR("getuid failed");
        return WK_FAILURE;
    }
    const auto user = platform::findUser(uid);
    if (!user) {
        WK_LOG_ERROR("getpwuid failed");
        return WK_FAILURE;
    }
    if (wk_strlcpyA(out, user->name.c_str(), static_cast<size_t>(size)) == 0) {
        WK_LOG_ERROR("wk_strlcpyA failed");
        return WK_FAILURE;
    }
    return WK_SUCCESS;
}

int wk_is_root() {
    return wk_result(getuid() == 0);
}
