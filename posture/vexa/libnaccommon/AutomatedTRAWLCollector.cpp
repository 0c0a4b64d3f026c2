// Has the suite's diagnostic tool write a bundle into the user's log folder, and keeps the number of bundles bounded.
#include "AutomatedTRAWLCollector.h"

#include "BuildSettings.h"
#include "CommandExec.h"
#include "ConfigData.h"
#include "Posix.h"
#include "StoragePath.h"
#include "TrawlUtil.h"
#include "UniqueFd.h"
#include "wk_file.h"
#include "wk_log.h"
#include "wk_path.h"
#include "wk_process.h"

#include <fcntl.h>
#include <stdexcept>

namespace {

constexpr char kTool[] = "trawlcli";
constexpr char kDestinationOption[] = "-dst";
constexpr int kNotStarted = 0;
constexpr size_t kProgramNameSize = 256;

/// Empty when the library lies too near the root folder to be part of an installation.
std::string findTool(int componentId) {
    try {
        return GetTrawlToolPath(componentId, kTool);
    } catch (const std::invalid_argument&) {
        return {};
    }
}

int launchAsUser(const std::string& tool, std::string bundle) {
    std::string option = kDestinationOption;
    char* arguments[] = {option.data(), bundle.data()};
    return wk_launch_process_detached(tool.c_str(), std::size(arguments), arguments, build_settings::kTeamIdentifier);
}

int launchAsService(const WkLogSite& site, const std::string& tool, const std::string& bundle) {
    const std::string line = std::string(kDestinationOption) + " \"" + bundle + '"';
    // A quote in the user's home folder would end the argument and start others.
    const bool isOneWord = !bundle.empty() && bundle.find('"') == bundle.npos;
    int pid = kNotStarted;
    if (!isOneWord || LaunchWithSignatureCheck(tool.c_str(), line.c_str(), build_settings::kTeamIdentifier, &pid,
                                               kLaunchDetached) != WK_SUCCESS) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Failed to launch trawlcli process");
    }
    return pid;
}

/// Empty when the user has no log folder.
std::string addonLogPath(const std::string& command, const std::string& timestamp) {
    char program[kProgramNameSize];
    wk_path_basename(command.substr(0, command.find(' ')).c_str(), program, sizeof program);
    const std::string folder = GetLogFolderForUser();
    return folder.empty() ? "" : folder + "/TrawlAddon_" + program + timestamp + ".log";
}

} // namespace

CAutomatedTRAWLCollector::CAutomatedTRAWLCollector(int componentId, bool fromService)
    : m_bFromService(fromService), m_iComponentId(componentId) {
    if (ConfigData().GetConfigData(config::TrawlCount, &m_iMaxBundles) == ConfigData::Unknown) {
        WK_LOG_ERROR("Error reading the Trawl rollover count param from config");
    }
}

bool CAutomatedTRAWLCollector::IsEnabled() const {
    return m_iMaxBundles >= 1 && !wk_path_is_location_resources();
}

int CAutomatedTRAWLCollector::Generate() const {
    return IsEnabled() ? generateTRAWL() : kDisabled;
}

int CAutomatedTRAWLCollector::RunAddonsThenGenerate(const std::list<Addon>& addons) const {
    if (!IsEnabled()) {
        return kDisabled;
    }
    for (const Addon& addon : addons) {
        executeAddon(addon);
    }
    return Generate();
}

void CAutomatedTRAWLCollector::GenerateNow() {
    CAutomatedTRAWLCollector(kModuleProgram, kFromUser).Generate();
}

int CAutomatedTRAWLCollector::generateTRAWL() const {
    const std::string name = kBundlePrefix + GetTimestamp(kTimestampForFiles) + kBundleExtension;
    const std::string bundle =
        m_bFromService ? GetUserDataPathWithFileNameFromService(name) : GetLogFolderForUser() + '/' + name;

    int count = 0;
    if (GetExistingTrawlCount(&count) != WK_SUCCESS) {
        WK_LOG_ERROR("Unable to retrieve existing trawl count");
        return WK_ERROR_GENERAL;
    }
    for (; count >= m_iMaxBundles; --count) {
        if (RemoveOldestBundle() != WK_SUCCESS) {
            return WK_ERROR_GENERAL;
        }
    }

    const std::string tool = findTool(m_iComponentId);
    const int pid = m_bFromService ? launchAsService(__func__, tool, bundle) : launchAsUser(tool, bundle);
    if (pid == kNotStarted) {
        WK_LOG_ERROR("Failed to launch process TrawlCLI");
        return WK_ERROR_GENERAL;
    }
    WK_LOG_INFO("launched TrawlCLI %d", pid);
    return WK_SUCCESS;
}

int CAutomatedTRAWLCollector::executeAddon(const Addon& addon) {
    const std::string timestamp = GetTimestamp(kTimestampForFiles);
    if (addon.type == Addon::ApiCall) {
        WK_LOG_TRACE("API Result for %s is not-supported", addon.command.c_str());
        return WK_ERROR_GENERAL;
    }
    if (addon.type != Addon::ShellCommand) {
        return WK_SUCCESS;
    }

    std::string output;
    if (const int status = CCommandExec().Execute(addon.command.c_str(), output); status != WK_SUCCESS) {
        WK_LOG_INFO("CommandShell:Execute Result of %s is status %d ", addon.command.c_str(), status);
        return status;
    }
    const std::string path = addonLogPath(addon.command, timestamp);
    UniqueFd file{wk_file_open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR)};
    if (!file) {
        WK_LOG_ERRNO(WK_LEVEL_ERROR, "Failed to open Trawl Addon log file");
        return WK_ERROR_GENERAL;
    }
    if (!platform::writeAll(file.get(), addon.command + '\n' + output + '\n') || !file.close()) {
        WK_LOG_ERRNO(WK_LEVEL_ERROR, "Failed to write to Trawl Addon log file ");
        return WK_ERROR_GENERAL;
    }
    return WK_SUCCESS;
}
