// Ready-made services for the posture module's components: log set-up, answers from the profile, and the module's
// small files. Each may be called on any thread, and answers without throwing when a file is missing or broken.
#pragma once

#include "Export.h"
#include "wk_log.h"

#include <cstdint>
#include <string>

// Logging

/// Configures the posture logger, anew at each call. The masks lose their trace levels as the profile's LogTrace
/// says, and WK_LEVEL_VERBOSE unless the user's log folder holds debuglogs.json. The path and the name may be null.
/// Returns 0, or the logger's negative result.
VEXA_API int nac_log_init(uint32_t syslogMask, uint32_t fileMask, const char* filePath, const char* appName);

/// Whether the last `nac_log_init` found debuglogs.json.
VEXA_API bool IsVerboseLogging();

/// Logs a line of another library as sensitive. One that arrives while another is being written is dropped.
VEXA_API void nac_log_redirect(uint32_t level, const char* message);

/// Starts the logger with a callback sink for the calling thread. Returns 0, or WK_ERROR_GENERAL with the logger
/// stopped.
VEXA_API int LogInitWith(uint32_t callbackMask, wk_log_callback callback);

/// A record as the osquery client lays it out.
struct OSQueryLogRecord {
    enum Severity : int32_t { Info, Trace, Warning, Error };

    uint64_t reserved;
    int64_t line;
    int32_t severity;
    const char* file;
    const char* function;
    const char* format;
};

/// Logs the record as sensitive. The further arguments are those of its format.
VEXA_API void OSQueryLoggerCallback(const OSQueryLogRecord* record, ...);

// The profile, which each call reads afresh. A switch is on only when its value is 1.

VEXA_API bool IsStealthMode();
/// Only ever true in stealth mode.
VEXA_API bool IsStealthWithNotification();
VEXA_API bool IsEDRInternetCheckDisabled();
VEXA_API bool IsRescanButtonEnabled();
VEXA_API bool IsUACDisabled();
VEXA_API bool IsNonRedirectionFlowEnabled();
VEXA_API bool IsDiscoveryOptimizationEnabled();
VEXA_API bool IsNoCPMatchProbeOtherClusters();

VEXA_API int GetVlanDetectInterval();
/// At most 50.
VEXA_API unsigned int GetBackupServerLimit();
/// In seconds, at most 60.
VEXA_API unsigned int GetCwaByodProbingInterval();
/// In seconds, at most 900.
VEXA_API unsigned int GetCwaByodMaxTimeout();
/// -1 unless the text is a number in its plainest spelling: not "07" or "+7".
VEXA_API int GetNoSessionProbeRetryCount();
/// The policy server's key, unchecked, between the PEM marker lines. Empty when the profile has none.
VEXA_API std::string GetServerPublicKeyPem();

// The module's files

VEXA_API void DisablePVASMode();
/// True unless the first line of the mode file is exactly what `DisablePVASMode` writes.
VEXA_API bool IsPVASModeEnabled();

/// In the Resources folder or the program data folder, as the location was at the first call.
VEXA_API std::string GetComplianceManifestPath();
/// Empty when the manifest gives none.
VEXA_API std::string GetInstalledComplianceModuleVersion();
VEXA_API bool IsComplianceModuleV3();

/// Reads `{"plugin": {"relative-pathname": "..."}}` from `file`. WK_FAILURE leaves `relativePath` untouched.
VEXA_API int GetPluginRelativePath(const std::string& file, std::string& relativePath);

/// Zips the temporary agent's logs into the user's home folder, or onto the desktop when `toHome` is 0. True when the
/// archive is complete. `zipPath` receives its path whenever the home folder is known.
VEXA_API bool SaveFlickAgentLogs(std::string& zipPath, int toHome);

// Others

/// "01:01:01" for 3661, with more digits for 100 hours and above. Empty for a negative number.
VEXA_API std::string FormatDuration(long seconds);

/// Five flags of the process, whose meaning is their users' own. Only the third starts as true.
VEXA_API void SetModuleFlag1(bool value);
VEXA_API bool GetModuleFlag1();
VEXA_API void SetModuleFlag2(bool value);
VEXA_API bool GetModuleFlag2();
VEXA_API void SetModuleFlag3(bool value);
VEXA_API bool GetModuleFlag3();
VEXA_API void SetModuleFlag4(bool value);
VEXA_API bool GetModuleFlag4();
VEXA_API void SetModuleFlag5(bool value);
VEXA_API bool GetModuleFlag5();
