// The names of the posture module's folders and files.
//
// A lookup that fails logs an error and gives an empty text. Unless it says otherwise, a function built on another
// appends its own part even then, and a `...WithFileName` function appends a slash and `file` to its namesake.
#pragma once

#include "Export.h"

#include <string>

// Relative to this library. These throw `std::invalid_argument` when its path has too few folders.

/// The values of `moduleType`, which says how far above the library's folder the installation root lies.
enum ModuleType : int {
    /// One level.
    kModuleDefault = 0,
    /// One level, as for <root>/bin.
    kModuleProgram = 1,
    /// Two levels, as for <root>/bin/plugins.
    kModulePlugin = 2,
};

/// The folder that this library was loaded from.
VEXA_API std::string GetModulePath();
VEXA_API std::string GetRootPath(int moduleType);
/// The folder "Resources" beside the library's folder.
VEXA_API std::string GetResourcesPath();
VEXA_API std::string GetOpswatPath(int moduleType);
VEXA_API std::string GetTrawlPath(int moduleType);
VEXA_API std::string GetPluginsPath(int moduleType);
VEXA_API std::string GetBinPath(int moduleType);
VEXA_API std::string GetLibPath(int moduleType);
VEXA_API std::string GetPluginsPathWithFileName(int moduleType, const std::string& file);
VEXA_API std::string GetBinPathWithFileName(int moduleType, const std::string& file);
VEXA_API std::string GetLibPathWithFileName(int moduleType, const std::string& file);
/// In the lib folder of the "wardkeep" application, under `GetResourcesPath` in the resources location, and
/// otherwise in `GetOpswatPath`.
VEXA_API std::string GetOpswatPathWithFileName(int moduleType, const std::string& file);
/// In `GetTrawlPath` when it is a regular file there, and otherwise in `GetTrawlAppResourcesPath`.
VEXA_API std::string GetTrawlToolPath(int moduleType, const std::string& file);

// The installation

/// /opt/orvent/brolly
VEXA_API std::string GetProgramDataPath();
VEXA_API std::string GetProgramDataPathWithFileName(const std::string& file);
VEXA_API std::string GetProgramDataL10nPath();
/// /opt/orvent/brolly/vexaposture
VEXA_API std::string GetPostureDataPath();
VEXA_API std::string GetPostureDataPathWithFileName(const std::string& file);
VEXA_API std::string GetPVASModeFilePath();
VEXA_API std::string GetOsqueryPath();
VEXA_API std::string GetTellwiseModuleDataPath();
VEXA_API std::string GetAppL10nPath();
VEXA_API std::string GetAppResourcesPath();
VEXA_API std::string GetTrawlAppResourcesPath();
VEXA_API std::string GetSystemProfilerPath();
VEXA_API std::string GetEmptyPath();

/// Each starts with a slash.
VEXA_API std::string GetOpswatRelativePath();
VEXA_API std::string GetTrawlRelativePath();
VEXA_API std::string GetPluginsRelativePath();
VEXA_API std::string GetBinRelativePath();
VEXA_API std::string GetLibRelativePath();
VEXA_API std::string GetL10nRelativePath();
VEXA_API std::string GetLogRelativePath();

// The real user's folders. These make ~/.orvent/vexaposture the process's home root, and create it.

/// ~/.orvent/vexaposture/log
VEXA_API std::string GetLogPath();
VEXA_API std::string GetLogPathWithFileName(const std::string& file);
/// ~/.orvent/vexaposture/<file>; empty on failure.
VEXA_API std::string GetUserDataPathWithFileName(const std::string& file);

// The console user's folders, for a service that runs as root. These create nothing.

/// Appends the console user's home folder to `out`. Returns WK_SUCCESS or WK_FAILURE.
VEXA_API int getUserPathFromService(std::string& out);
/// That home folder.
VEXA_API std::string GetUserDataPath();
/// `file` in that user's posture log folder, or the folder itself for an empty `file`; empty on failure.
VEXA_API std::string GetUserDataPathWithFileNameFromService(const std::string& file);

/// The console user's log folder for root, the real user's for anyone else.
VEXA_API std::string GetLogFolderForUser();
/// The file in that folder whose presence asks for verbose logs.
VEXA_API std::string GetDebugLogsConfigPath();

// The process and the temporary agent

/// The folder of the running executable with `flickAgent`, the working directory without.
VEXA_API std::string GetWorkingPath(bool flickAgent);
/// Beside the running executable.
VEXA_API std::string GetWorkingPathWithFileName(const std::string& file);

/// Under /tmp, with other names in agentless mode. Nothing is created.
VEXA_API std::string GetFlickerAgentPath();
VEXA_API std::string GetFlickerAgentLogPath();
VEXA_API std::string GetFlickerAgentLogPathWithFileName(const std::string& file);
/// Does nothing in agentless mode.
VEXA_API void RemoveFlickerAgentFolder();

/// Always fails on this platform.
VEXA_API std::string GetTempDir();

/// Writes the working, module and log paths to standard output.
VEXA_API void PrintStoragePaths();
