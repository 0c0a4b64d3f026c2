// The password database, read without the shared buffer of `getpwuid`, which the host may be using.
#pragma once

#include <cerrno>
#include <optional>
#include <pwd.h>
#include <string>
#include <vector>

namespace platform {

struct UserRecord {
    uid_t uid;
    gid_t gid;
    std::string name;
    std::string home;
};

template <typename Key>
std::optional<UserRecord> findUserWith(int (*lookUp)(Key, passwd*, char*, size_t, passwd**), Key key) {
    std::vector<char> storage(1024);
    passwd entry{};
    passwd* found = nullptr;
    while ((errno = lookUp(key, &entry, storage.data(), storage.size(), &found)) == ERANGE) {
        storage.resize(storage.size() * 2);
    }
    if (!found) {
        return std::nullopt;
    }
    return UserRecord{.uid = entry.pw_uid, .gid = entry.pw_gid, .name = entry.pw_name, .home = entry.pw_dir};
}

/// Nothing, with `errno` set as by `getpwuid`, when there is no such user.
inline std::optional<UserRecord> findUser(uid_t uid) {
    return findUserWith(getpwuid_r, uid);
}

inline std::optional<UserRecord> findUser(const std::string& name) {
    return findUserWith(getpwnam_r, name.c_str());
}

} // namespace platform
