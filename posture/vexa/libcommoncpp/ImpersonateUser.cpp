// The user who is logged in at the console.
#include "ImpersonateUser.h"

#include "CFRef.h"
#include "wk_log.h"
#include "wk_string.h"

#include <optional>

namespace {

std::optional<std::string> nameText(CFStringRef name) {
    char buffer[WK_MAX_PATH];
    const char* text = name ? wk_CFStringToCharPtr(name, buffer, sizeof buffer) : nullptr;
    return text ? std::optional<std::string>{text} : std::nullopt;
}

} // namespace

CFStringRef CopyConsoleUser(SCDynamicStoreRef store, uid_t* uid, gid_t* gid) {
    CFRef<CFStringRef> name{SCDynamicStoreCopyConsoleUser(store, uid, gid)};
    return nameText(name.get()) == "loginwindow" ? nullptr : name.release();
}

int GetConsoleUserName(std::string& name) {
    const CFRef<CFStringRef> user{CopyConsoleUser(nullptr, nullptr, nullptr)};
    const auto text = nameText(user.get());
    if (!text) {
        return WK_ERROR_GENERAL;
    }
    name = *text;
    return WK_SUCCESS;
}

int IsUserLoggedIn(bool& loggedIn) {
    std::string name;
    const int result = GetConsoleUserName(name);
    if (result == WK_SUCCESS) {
        loggedIn = !name.empty();
    }
    return result;
}

void GetLoggedInUserID(uid_t& uid) {
    const CFRef<CFStringRef> user{CopyConsoleUser(nullptr, &uid, nullptr)};
    WK_LOG_DEBUG("Logged in user ID: %u", uid);
    if (!user || uid == kNoUserId) {
        WK_LOG_ERROR("Failed to get the active user ID");
        uid = kNoUserId;
    }
}
