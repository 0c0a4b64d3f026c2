// The well-known folders of the suite's client components.
#include "CStoragePath.h"

#include "AppLog.h"
#include "NeverDestroyed.h"
#include "Posix.h"
#include "UserRecord.h"
#include "auto_cfref.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds folder paths from a fixed install directory, the user records and the GUI's bundle,
// behind a singleton with a use count. Creating, acquiring and releasing take one static lock,
// which guards the instance pointer and the count; the path getters use only a constant member and
// need no lock. Each successful create or acquire must be paired with one release. The free
// function at the end is independent of the class and makes directories on disk.
constexpr char kInstallDir[] = "/opt/orvent/brolly/";
constexpr char kDefaultResourcesDir[] = "/Applications/Orvent/Orvent Brolly.app/Contents/Resources/";
constexpr size_t kResourcesPathSize = 1024;

/// Empty for a value that names no folder.
std::string_view subfolder(PreferenceSubpath subpath) {
    switch (subpath) {
    case PreferenceSubpath::Vpn:
        return ".vpn/";
    case PreferenceSubpath::VexaPosture:
        return ".vexaposture/";
    case PreferenceSubpath::Ui:
        return ".ui/";
    default:
        return {};
    }
}

// Uses stat, which follows links, so a link to a directory counts as one. A path that cannot be
// examined gives false.
bool isDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

CStoragePath* CStoragePath::sm_pInstance = nullptr;
unsigned int CStoragePath::sm_uiAcquisitionCount = 0;

CManualLock& CStoragePath::getLock() {
    static NeverDestroyed<CManualLock> lock;
    return *lock;
}

long CStoragePath::CreateSingletonInstance(CStoragePath*& instance) {
    instance = nullptr;
    const CScopedLock hold{getLock()};
    if (!sm_pInstance) {
        long result = 0;
        auto* created = new CStoragePath(result);
        if (result != 0) {
            delete created;
            APP_LOG_RETURN_CODE("CStoragePath::CStoragePath", result);
            return result;
        }
        sm_pInstance = created;
    }
    // Acquiring under the lock keeps another thread from releasing the instance in between. It
    // takes the lock a second time on this thread, so the lock has to admit its own holder again.
    instance = acquireInstance();
    return 0;
}

CStoragePath* CStoragePath::acquireInstance() {
    const CScopedLock hold{getLock()};
    if (sm_pInstance) {
        ++sm_uiAcquisitionCount;
    }
    return sm_pInstance;
}

void CStoragePath::releaseInstance() {
    const CScopedLock hold{getLock()};
    if (this == sm_pInstance) {
        // With a count of 2 the first release only lowers it to 1; the second brings it to 0 and
        // goes on to delete. The pointer is cleared before that, so the next create makes a new
        // object.
        if (--sm_uiAcquisitionCount > 0) {
            return;
        }
        sm_pInstance = nullptr;
    }
    // The object must come from new. The scoped lock refers to the static lock and not to a
    // member, so it can still unlock after the deletion.
    delete this;
}

unsigned int CStoragePath::GetAcquisitionCount() {
    const CScopedLock hold{getLock()};
    return sm_uiAcquisitionCount;
}

CStoragePath::CStoragePath(long& result) : m_strInstallDir(kInstallDir) {
    result = 0;
}

std::string CStoragePath::GetMainPath(long, bool) const {
    return m_strInstallDir;
}

std::string CStoragePath::GetBinariesPath(long) const {
    return m_strInstallDir + "bin/";
}

std::string CStoragePath::GetVpnGlobalDataPath() const {
    return m_strInstallDir + "vpn/";
}

std::string CStoragePath::GetLibrariesPath(long) const {
    // Callers may compare the text, so the double slash stays.
    return m_strInstallDir + "/lib";
}

std::string CStoragePath::GetVpnProfilesPath(VPN_TUNNEL_SCOPE scope) const {
    return GetVpnGlobalDataPath() + (scope == VPN_TUNNEL_SCOPE::Management ? "profile/mgmttun" : "profile");
}

std::string CStoragePath::GetPhoneHomeDataPath() const {
    return m_strInstallDir + "Tellwise/moduledata";
}

std::string CStoragePath::GetUserProgramDataPath(const std::string& userName) const {
    const auto user = userName.empty() ? platform::findUser(getuid()) : platform::findUser(userName);
    if (!user) {
        APP_LOG_WARN("Error retrieving user pswd struct.");
        return "./";
    }
    return user->home + '/';
}

std::string CStoragePath::GetUserDataPath(PreferenceSubpath subpath, const std::string& userName,
                                          bool noSubpath) const {
    // For Vpn and the home "/Users/me" this gives "/Users/me/.vpn/"; for an unknown user it gives
    // "./.vpn/", relative to the working directory.
    return GetUserProgramDataPath(userName).append(noSubpath ? "" : subfolder(subpath));
}

std::string CStoragePath::GetPreferencePath(bool perUser, PreferenceSubpath subpath, const std::string& userName,
                                            bool noSubpath) const {
    return perUser ? GetUserDataPath(subpath, userName, noSubpath) : GetVpnGlobalDataPath();
}

std::string CStoragePath::GetUIResourcesPath() const {
    constexpr Boolean kResolveAgainstBase = true;
    // A Get function leaves the bundle with the system, so it is not released here; the URL below
    // comes from a Copy function and is owned.
    CFBundleRef bundle = CFBundleGetBundleWithIdentifier(CFSTR("com.orvent.brolly.gui"));
    if (!bundle) {
        APP_LOG_WARN("CFBundleGetBundleWithIdentifier returned NULL");
        return kDefaultResourcesDir;
    }
    const auto_cfref url{CFBundleCopyResourcesDirectoryURL(bundle)};
    if (!url) {
        APP_LOG_WARN("CFBundleCopyResourcesDirectoryURL returned NULL");
        return kDefaultResourcesDir;
    }
    char buffer[kResourcesPathSize] = "";
    // The URL may be relative to the bundle, so it is resolved against its base to give an
    // absolute path. A path that does not fit the buffer with its terminator returns false and
    // leads to the default.
    if (!CFURLGetFileSystemRepresentation(url.get(), kResolveAgainstBase, reinterpret_cast<UInt8*>(buffer),
                                          sizeof buffer)) {
        APP_LOG_WARN("CFURLGetFileSystemRepresentation returned false");
        return kDefaultResourcesDir;
    }
    const std::string path = buffer;
    if (path.empty()) {
        APP_LOG_WARN("CFURLGetFileSystemRepresentation returned empty file path");
        return kDefaultResourcesDir;
    }
    return path.ends_with('/') ? path : path + '/';
}

std::string CStoragePath::GetUILogPath() const {
    // HOME is only tested for presence; the path itself comes from the record of the real user, so
    // changing the variable's value does not move the folder.
    if (!std::getenv("HOME")) {
        APP_LOG_WARN("Error retrieving user home.");
        return {};
    }
    const auto user = platform::findUser(getuid());
    if (!user) {
        APP_LOG_WARN("Error retrieving user pswd struct.");
        return {};
    }
    platform::writeAfterStdio(stdout, "Home directory is " + user->home + '\n');
    return user->home + "/.orvent/vpn/log/";
}

long CStoragePath::GetOSTempPath(std::string& path, unsigned long maxLength) const {
    path = "/tmp/";
    // The terminator is not counted: "/tmp/" has 5 characters, so a limit of 5 passes and 4 fails.
    return path.size() > maxLength ? CSTORAGEPATH_ERROR_TEMPPATH_TOO_BIG : 0;
}

bool MakeSureDirectoryPathExists(const char* path) {
    if (!path || *path != '/') {
        return false;
    }
    const std::string_view whole = path;
    // Each round skips slashes and then extends the prefix by one name: "/a//b/" tries "/a" and
    // then "/a//b". The last name may lack a slash; then end becomes npos, the prefix is the whole
    // path and the next search stops the loop. "/" alone gives true without creating anything.
    for (size_t end = 0; (end = whole.find_first_not_of('/', end)) != whole.npos;) {
        end = whole.find('/', end);
        const std::string prefix{whole.substr(0, end)};
        // Looking after the attempt, not before, accepts a directory that someone else makes at the same moment.
        if (mkdir(prefix.c_str(), ACCESSPERMS) != 0 && !isDirectory(prefix)) {
            return false;
        }
    }
    return true;
}
