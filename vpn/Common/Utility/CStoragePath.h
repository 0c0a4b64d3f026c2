// The well-known folders of the suite's client components.
#pragma once

#include "Export.h"
#include "ManualLock.h"
#include "VpnTypes.h"

#include <cstdint>
#include <string>

/// A folder in a user's home.
enum class PreferenceSubpath : std::uint32_t { None, Vpn, VexaPosture, Ui };

/// A counted singleton: one component creates it, the others hold it through a `CInstanceSmartPtr`.
/// The getters never fail and cache nothing. Their unnamed arguments have no effect on this platform.
/// [any thread]
class VEXA_API CStoragePath {
public:
    /// Creates the instance, or acquires the one that exists. The caller releases it.
    static long CreateSingletonInstance(CStoragePath*& instance);
    /// Null when there is no instance; it never creates one.
    static CStoragePath* acquireInstance();
    /// The last release deletes the instance. An object that is not the instance is deleted at once.
    void releaseInstance();
    static unsigned int GetAcquisitionCount();

    explicit CStoragePath(long& result);
    CStoragePath(const CStoragePath&) = delete;
    CStoragePath& operator=(const CStoragePath&) = delete;

    /// The install directory. This one and the next two end in a slash.
    std::string GetMainPath(long = 0, bool = false) const;
    std::string GetBinariesPath(long = 0) const;
    std::string GetVpnGlobalDataPath() const;
    /// This one and the next two do not.
    std::string GetLibrariesPath(long = 0) const;
    std::string GetVpnProfilesPath(VPN_TUNNEL_SCOPE scope) const;
    std::string GetPhoneHomeDataPath() const;

    /// The user's home and a slash; "./" for an unknown user. An empty name is the real user of this process.
    std::string GetUserProgramDataPath(const std::string& userName) const;
    /// The same, followed by the hidden folder of `subpath` unless `noSubpath` is set.
    std::string GetUserDataPath(PreferenceSubpath subpath, const std::string& userName, bool noSubpath) const;
    /// `GetUserDataPath` when `perUser` is set, else `GetVpnGlobalDataPath`.
    std::string GetPreferencePath(bool perUser, PreferenceSubpath subpath, const std::string& userName,
                                  bool noSubpath) const;

    /// The resources of the GUI's bundle, or their usual place when this process does not know it. Ends in a slash.
    std::string GetUIResourcesPath() const;
    /// Empty when the user has no home. Announces the home on standard output.
    std::string GetUILogPath() const;
    /// `CSTORAGEPATH_ERROR_TEMPPATH_TOO_BIG` when the path is longer than `maxLength`; `path` is set all the same.
    long GetOSTempPath(std::string& path, unsigned long maxLength) const;

    /// Guards the two values below.
    static CManualLock& getLock();
    static CStoragePath* sm_pInstance;
    static unsigned int sm_uiAcquisitionCount;

private:
    ~CStoragePath() = default;

    const std::string m_strInstallDir;
};

/// Creates every missing directory of an absolute path. After a failure those made so far remain.
VEXA_C_API bool MakeSureDirectoryPathExists(const char* path);
