// The names of the posture module's folders and files.
#include "StoragePath.h"

#include "ImpersonateUser.h"
#include "PathHelpers.h"
#include "Posix.h"
#include "UserRecord.h"
#include "wk_directory.h"
#include "wk_log.h"
#include "wk_path.h"
#include "wk_sys.h"

#include <cstdio>
#include <dlfcn.h>
#include <iostream>

namespace {

constexpr const char* kPostureApp = "vexaposture";
constexpr const char* kDebugLogsFile = "debuglogs.json";
constexpr const char* kFlickerAgentFolder = "/tmp/FlickerAgent";
constexpr size_t kWardkeepPathSize = 1024;

constexpr bool kOfExecutable = true;
constexpr bool kOfProcess = false;

/// What `lookUp` writes into a buffer. Empty, after the error `complaint`, when it fails.
std::string pathFrom(int (*lookUp)(char*, int), const WkLogSite& site, const char* complaint) {
    char path[WK_MAX_PATH];
    if (lookUp(path, sizeof path) != WK_SUCCESS) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "%s", complaint);
        return {};
    }
    return path;
}

bool setPostureHome(const WkLogSite& site) {
    if (wk_path_set_home_path(kPostureApp) != WK_SUCCESS) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Couldn't set home path name");
        return false;
    }
    return true;
}

std::optional<std::string> consoleHome(const WkLogSite& site) {
    std::string home;
    if (getUserPathFromService(home) != WK_SUCCESS) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Couldn't retrieve user directory path");
        return std::nullopt;
    }
    return home;
}

/// The same folder, named without "." or ".." as its last component.
std::string withoutTrailingDots(std::string folder) {
    for (int levelsUp = 0;; folder = GetDirName(folder)) {
        if (folder.ends_with("/..")) {
            ++levelsUp;
        } else if (!folder.ends_with("/.") && levelsUp-- == 0) {
            return folder;
        }
    }
}

} // namespace

std::string GetModulePath() {
    // The address of an exported function may be that of a stub or a namesake in another image.
    Dl_info image{};
    if (dladdr(reinterpret_cast<const void*>(&withoutTrailingDots), &image) == 0 || !image.dli_fname) {
        return {};
    }
    return withoutTrailingDots(GetDirName(image.dli_fname));
}

std::string GetRootPath(int moduleType) {
    switch (moduleType) {
    case kModuleDefault:
    case kModuleProgram:
        return GetDirName(GetModulePath());
    case kModulePlugin:
        return GetDirName(GetDirName(GetModulePath()));
    default:
        WK_LOG_ERROR("Invalid module type %d", moduleType);
        return {};
    }
}

std::string GetResourcesPath() {
    return GetDirName(GetModulePath()) + "/Resources";
}

std::string GetOpswatPath(int moduleType) {
    return GetRootPath(moduleType) + GetOpswatRelativePath();
}

std::string GetTrawlPath(int moduleType) {
    return GetRootPath(moduleType) + GetTrawlRelativePath();
}

std::string GetPluginsPath(int moduleType) {
    return GetRootPath(moduleType) + GetPluginsRelativePath();
}

std::string GetBinPath(int moduleType) {
    return GetRootPath(moduleType) + GetBinRelativePath();
}

std::string GetLibPath(int moduleType) {
    return GetRootPath(moduleType) + GetLibRelativePath();
}

std::string GetPluginsPathWithFileName(int moduleType, const std::string& file) {
    return GetPluginsPath(moduleType) + '/' + file;
}

std::string GetBinPathWithFileName(int moduleType, const std::string& file) {
    return GetBinPath(moduleType) + '/' + file;
}

std::string GetLibPathWithFileName(int moduleType, const std::string& file) {
    return GetLibPath(moduleType) + '/' + file;
}

std::string GetOpswatPathWithFileName(int moduleType, const std::string& file) {
    if (wk_is_wardkeep_app()) {
        char path[kWardkeepPathSize]{};
        wk_path_get_lib_file(path, file.c_str(), sizeof path);
        return path;
    }
    if (wk_path_is_location_resources()) {
        return GetResourcesPath() + GetOpswatRelativePath() + '/' + file;
    }
    return GetOpswatPath(moduleType) + '/' + file;
}

std::string GetTrawlToolPath(int moduleType, const std::string& file) {
    std::string installed = GetTrawlPath(moduleType) + '/' + file;
    if (struct stat status{}; stat(installed.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        return installed;
    }
    return GetTrawlAppResourcesPath() + '/' + file;
}

std::string GetProgramDataPath() {
    const std::string base = pathFrom(wk_path_get_appdata_dir, __func__, "Couldn't retreive appdata directory");
    return base.empty() ? "" : base + "/orvent/brolly";
}

std::string GetProgramDataPathWithFileName(const std::string& file) {
    return GetProgramDataPath() + '/' + file;
}

std::string GetProgramDataL10nPath() {
    return GetProgramDataPath() + GetL10nRelativePath();
}

std::string GetPostureDataPath() {
    return GetProgramDataPathWithFileName(kPostureApp);
}

std::string GetPostureDataPathWithFileName(const std::string& file) {
    return GetPostureDataPath() + '/' + file;
}

std::string GetPVASModeFilePath() {
    return GetPostureDataPathWithFileName("pvasmode.config");
}

std::string GetOsqueryPath() {
    return GetPostureDataPath() + GetBinRelativePath() + "/osqueryi";
}

std::string GetTellwiseModuleDataPath() {
    return GetProgramDataPathWithFileName("Tellwise/moduledata");
}

std::string GetAppL10nPath() {
    return GetAppResourcesPath() + GetL10nRelativePath();
}

std::string GetAppResourcesPath() {
    return "/Applications/Orvent/Orvent Brolly.app/Contents/Resources";
}

std::string GetTrawlAppResourcesPath() {
    return "/Applications/Orvent/Orvent Brolly - TRAWL.app/Contents/Resources";
}

std::string GetSystemProfilerPath() {
    return "/usr/sbin/system_profiler";
}

std::string GetEmptyPath() {
    return {};
}

std::string GetOpswatRelativePath() {
    return "/lib/opswat";
}

std::string GetTrawlRelativePath() {
    return "/trawl";
}

std::string GetPluginsRelativePath() {
    return "/bin/plugins";
}

std::string GetBinRelativePath() {
    return "/bin";
}

std::string GetLibRelativePath() {
    return "/lib";
}

std::string GetL10nRelativePath() {
    return "/l10n";
}

std::string GetLogRelativePath() {
    return "/log";
}

std::string GetLogPath() {
    if (!setPostureHome(__func__)) {
        return {};
    }
    std::string path = pathFrom(wk_path_get_log_dir, __func__, "Couldn't retreive log directory");
    if (!path.empty()) {
        WK_LOG_ERROR("storage log path %s", path.c_str());
    }
    return path;
}

std::string GetLogPathWithFileName(const std::string& file) {
    return GetLogPath() + '/' + file;
}

std::string GetUserDataPathWithFileName(const std::string& file) {
    if (!setPostureHome(__func__)) {
        return {};
    }
    const std::string root = pathFrom(wk_path_get_home_root, __func__, "Couldn't retrieve orvent home directory path");
    return root.empty() ? "" : root + file;
}

int getUserPathFromService(std::string& out) {
    std::string name;
    if (GetConsoleUserName(name) != WK_SUCCESS) {
        WK_LOG_ERRNO(WK_LEVEL_ERROR, "Failed to get the username of the current user");
        return WK_FAILURE;
    }
    WK_LOG_TRACE("Currently logged in user is %s", name.c_str());
    const auto user = platform::findUser(name);
    if (!user) {
        WK_LOG_ERROR("Failed to get the user name. Error number : %d", errno);
        return WK_FAILURE;
    }
    out += user->home;
    return WK_SUCCESS;
}

std::string GetUserDataPath() {
    return consoleHome(__func__).value_or("");
}

std::string GetUserDataPathWithFileNameFromService(const std::string& file) {
    const auto home = consoleHome(__func__);
    if (!home) {
        return {};
    }
    const std::string folder = *home + "/.orvent/" + kPostureApp + GetLogRelativePath();
    return file.empty() ? folder : folder + '/' + file;
}

std::string GetLogFolderForUser() {
    return wk_is_root() == WK_SUCCESS ? GetUserDataPathWithFileNameFromService("") : GetLogPath();
}

std::string GetDebugLogsConfigPath() {
    return wk_is_root() == WK_SUCCESS ? GetUserDataPathWithFileNameFromService(kDebugLogsFile)
                                      : GetLogPathWithFileName(kDebugLogsFile);
}

std::string GetWorkingPath(bool flickAgent) {
    return pathFrom(flickAgent ? wk_path_get_flickagent_current : wk_path_getcwd, __func__,
                    "Couldn't retreive current directory");
}

std::string GetWorkingPathWithFileName(const std::string& file) {
    return GetWorkingPath(kOfExecutable) + '/' + file;
}

std::string GetFlickerAgentPath() {
    return wk_path_is_agentless() ? "/tmp/Agentless" : kFlickerAgentFolder;
}

std::string GetFlickerAgentLogPath() {
    return wk_path_is_agentless() ? "/tmp/AgentlessLogs" : "/tmp/FlickerAgentLogs";
}

std::string GetFlickerAgentLogPathWithFileName(const std::string& file) {
    return GetFlickerAgentLogPath() + '/' + file;
}

void RemoveFlickerAgentFolder() {
    if (wk_path_is_agentless()) {
        return;
    }
    if (wk_directory_exists(kFlickerAgentFolder) != WK_SUCCESS) {
        WK_LOG_DEBUG("FlickAgent / Agentless directory does not Exist ");
    } else if (wk_directory_remove(kFlickerAgentFolder) != WK_SUCCESS) {
        WK_LOG_ERROR("Error removing FlickAgent / Agentless directory");
    } else {
        WK_LOG_DEBUG("Successfully removed FlickAgent / Agentless directory");
    }
}

std::string GetTempDir() {
    return pathFrom(wk_path_get_temp_dir, __func__, "Couldn't retreive temp directory");
}

void PrintStoragePaths() {
    std::string text = "GetWorkingPath: " + GetWorkingPath(kOfProcess) + '\n';
    text += "GetModulePath: " + GetModulePath() + '\n';
    text += "GetLogPath(): " + GetLogPath() + '\n';
    // Flushing writes what the host left in std::cout, at the same risk as the text after it.
    platform::SizeSignalHeld held;
    if (!std::cout.flush()) {
        held.failed(errno);
    }
    platform::writeAfterStdio(stdout, text);
}
