// The console user: whoever has the active session on the machine's own seat.
#include <SystemConfiguration/SystemConfiguration.h>

#include "CFObjects.h"
#include "UserRecord.h"

#include <systemd/sd-login.h>

namespace {

constexpr const char* kConsoleSeat = "seat0";

/// A display manager runs its login screen as a user of its own.
bool showsLoginScreen() {
    char* session = nullptr;
    char* kind = nullptr;
    const ScopeExit release{[&] {
        std::free(session);
        std::free(kind);
    }};
    return sd_seat_get_active(kConsoleSeat, &session, nullptr) >= 0 && sd_session_get_class(session, &kind) >= 0 &&
           std::string_view(kind) == "greeter";
}

} // namespace

CFStringRef SCDynamicStoreCopyConsoleUser(SCDynamicStoreRef, uid_t* uid, gid_t* gid) {
    uid_t active = 0;
    if (sd_seat_get_active(kConsoleSeat, nullptr, &active) < 0) {
        return nullptr;
    }
    const auto user = platform::findUser(active);
    if (!user) {
        return nullptr;
    }
    if (uid) {
        *uid = user->uid;
    }
    if (gid) {
        *gid = user->gid;
    }
    return platform::makeString(showsLoginScreen() ? "loginwindow" : user->name).release();
}
