// The user who is logged in at the console. The login window counts as nobody.
#pragma once

#include "Export.h"

#include <SystemConfiguration/SystemConfiguration.h>
#include <string>
#include <sys/types.h>

constexpr uid_t kNoUserId = static_cast<uid_t>(-1);

/// The user's name, for the caller to release; null for nobody. Each argument may be null.
VEXA_API CFStringRef CopyConsoleUser(SCDynamicStoreRef store, uid_t* uid, gid_t* gid);

/// With nobody at the console, both return WK_ERROR_GENERAL and leave their argument alone.
VEXA_API int GetConsoleUserName(std::string& name);
VEXA_API int IsUserLoggedIn(bool& loggedIn);

/// Gives kNoUserId for nobody.
VEXA_API void GetLoggedInUserID(uid_t& uid);
