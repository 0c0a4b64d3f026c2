// The unified log, answered by the journal: subsystem and category become fields, and the type the priority.
#include <os/log.h>

#include "NeverDestroyed.h"
#include "Owner.h"

#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>
#include <syslog.h>

// The place of our own call says nothing about a record.
#define SD_JOURNAL_SUPPRESS_LOCATION
#include <systemd/sd-journal.h>

struct os_log_s {
    std::string subsystem;
    std::string category;
};

namespace {

NeverDestroyed<os_log_s> g_defaultLog;

std::optional<int> priorityOf(os_log_type_t type) {
    switch (type) {
    case OS_LOG_TYPE_DEFAULT:
        return LOG_NOTICE;
    case OS_LOG_TYPE_ERROR:
        return LOG_ERR;
    case OS_LOG_TYPE_FAULT:
        return LOG_CRIT;
    }
    return std::nullopt;
}

/// The journal redacts nothing, so it needs no marks.
std::string withoutPrivacyMarks(std::string format) {
    constexpr std::string_view kMarked = "%{public}";
    for (size_t at = 0; (at = format.find(kMarked, at)) != format.npos; ++at) {
        format.erase(at + 1, kMarked.size() - 1);
    }
    return format;
}

} // namespace

os_log_s* const OS_LOG_DEFAULT = &*g_defaultLog;

os_log_t os_log_create(const char* subsystem, const char* category) {
    return new os_log_s{.subsystem = subsystem, .category = category};
}

void os_release(os_log_t log) {
    delete log;
}

bool os_log_type_enabled(os_log_t /*log*/, os_log_type_t type) {
    return priorityOf(type).has_value();
}

void os_log_with_type(os_log_t log, os_log_type_t type, const char* format, ...) {
    const std::optional<int> priority = priorityOf(type);
    if (!priority) {
        return;
    }
    char* text = nullptr;
    va_list arguments;
    va_start(arguments, format);
    const int length = vasprintf(&text, withoutPrivacyMarks(format).c_str(), arguments);
    va_end(arguments);
    if (length < 0) {
        return;
    }
    const Malloced<char> message{text};
    sd_journal_send("MESSAGE=%s", message.get(), "PRIORITY=%d", *priority, "SUBSYSTEM=%s", log->subsystem.c_str(),
                    "CATEGORY=%s", log->category.c_str(), nullptr);
}
