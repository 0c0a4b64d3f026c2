// Log set-up, the profile's predicates and the module's small files.
#include "MiscUtils.h"

#include "BuildSettings.h"
#include "ConfigData.h"
#include "Owner.h"
#include "ReplaceFile.h"
#include "StoragePath.h"
#include "StringHelpers.h"
#include "UniqueFd.h"
#include "wk_file.h"
#include "wk_path.h"
#include "zipFile.h"

#include <cJSON.h>
#include <tinyxml2.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdarg>
#include <fcntl.h>
#include <utility>

namespace {

constexpr unsigned int kBackupServerLimit = 50;
constexpr unsigned int kCwaByodProbingIntervalLimit = 60;
constexpr unsigned int kCwaByodMaxTimeoutLimit = 900;
constexpr uint64_t kMegabyte = 1 << 20;
constexpr char kPVASModeOff[] = "ASMode=0";
constexpr char kComplianceManifest[] = "PVManifestVEXACompliance.xml";

std::atomic<bool> g_bVerboseLogging = false;
std::atomic<bool> g_bInLogRedirect = false;
std::atomic<bool> g_moduleFlag1 = false;
std::atomic<bool> g_moduleFlag2 = false;
std::atomic<bool> g_moduleFlag3 = true;
std::atomic<bool> g_moduleFlag4 = false;
std::atomic<bool> g_moduleFlag5 = false;

unsigned int numberOf(config::Id id, const ConfigData& profile = ConfigData()) {
    int value = 0;
    profile.GetConfigData(id, &value);
    return static_cast<unsigned int>(value);
}

std::string textOf(config::Id id) {
    std::string value;
    ConfigData().GetConfigData(id, value);
    return value;
}

bool isOn(config::Id id) {
    return numberOf(id) == 1;
}

uint32_t levelsWithheldByLogTrace(unsigned int logTrace) {
    switch (logTrace) {
    case 0:
        return WK_LEVEL_TRACE | WK_LEVEL_UNNAMED;
    case 1:
        return WK_LEVEL_UNNAMED;
    default:
        return WK_LEVEL_OFF;
    }
}

wk_log_level levelOfSeverity(int32_t severity) {
    switch (severity) {
    case OSQueryLogRecord::Info:
        return WK_LEVEL_INFO;
    case OSQueryLogRecord::Trace:
        return WK_LEVEL_TRACE;
    case OSQueryLogRecord::Warning:
        return WK_LEVEL_WARN;
    case OSQueryLogRecord::Error:
        return WK_LEVEL_ERROR;
    default:
        return WK_LEVEL_DEBUG;
    }
}

/// The whole file with a zero byte after it; null on failure.
Malloced<char> readFileData(const WkLogSite& site, const char* path) {
    if (wk_file_exists(path) != WK_SUCCESS) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "File doesn't exist: %s", path);
        return nullptr;
    }
    const UniqueFd file{wk_file_open(path, O_RDONLY, 0)};
    if (!file) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Failed to open file: %s", path);
        return nullptr;
    }
    const uint32_t size = wk_file_get_size(path);
    Malloced<char> data{static_cast<char*>(std::calloc(size_t{size} + 1, 1))};
    if (!data) {
        return nullptr;
    }
    if (const int count = wk_file_read(file.get(), data.get(), size); !std::cmp_equal(count, size)) {
        WK_LOG_ERROR("Something failed in file read %u->%u", std::max(count, 0), size);
        return nullptr;
    }
    return data;
}

} // namespace

int nac_log_init(uint32_t syslogMask, uint32_t fileMask, const char* filePath, const char* appName) {
    const ConfigData profile;
    uint32_t withheld = levelsWithheldByLogTrace(numberOf(config::LogTrace, profile));

    const std::string marker = GetDebugLogsConfigPath();
    const bool verbose = wk_file_exists(marker.c_str()) == WK_SUCCESS;
    g_bVerboseLogging = verbose;
    if (verbose) {
        WK_LOG_TRACE("Enable verbose logs since (%s) found", marker.c_str());
    } else {
        WK_LOG_TRACE("Disable verbose logs since (%s) not found", marker.c_str());
        withheld |= WK_LEVEL_VERBOSE;
    }

    const int result =
        wk_log_configure(syslogMask & ~withheld, fileMask & ~withheld, WK_LEVEL_OFF, filePath, nullptr, appName);
    if (result < 0) {
        return result;
    }
    const uint64_t sizeLimit = numberOf(config::LogFileSize, profile) * kMegabyte;
    wk_log_set_max_file_size(static_cast<uint32_t>(std::min<uint64_t>(sizeLimit, UINT32_MAX)));
    WK_LOG_INFO("hello");
    WK_LOG_INFO("version %s", build_settings::kProductVersion);
    return WK_SUCCESS;
}

bool IsVerboseLogging() {
    return g_bVerboseLogging;
}

void nac_log_redirect(uint32_t level, const char* message) {
    if (message && !g_bInLogRedirect.exchange(true)) {
        WK_LOG_SENSITIVE(level, "%s", message);
        g_bInLogRedirect = false;
    }
}

int LogInitWith(uint32_t callbackMask, wk_log_callback callback) {
    if (wk_log_init() < 0) {
        return WK_ERROR_GENERAL;
    }
    if (wk_log_set_callback_mask(callbackMask) < 0 || wk_log_set_callback(callback) < 0) {
        wk_log_free();
        return WK_ERROR_GENERAL;
    }
    return WK_SUCCESS;
}

void OSQueryLoggerCallback(const OSQueryLogRecord* record, ...) {
    if (!record || !record->file || !record->function || !record->format) {
        WK_LOG_ERROR("Empty params received from OSQuery log object");
        return;
    }
    va_list arguments;
    va_start(arguments, record);
    const std::string message = FormatStringV(record->format, arguments);
    va_end(arguments);
    WK_LOG_SENSITIVE(levelOfSeverity(record->severity), "File: %s, Function: %s, Line: %ld :: %s", record->file,
                     record->function, static_cast<long>(record->line), message.c_str());
}

bool IsStealthMode() {
    const bool on = isOn(config::StealthMode);
    if (on) {
        WK_LOG_TRACE("Stealth mode is on");
    }
    return on;
}

bool IsStealthWithNotification() {
    int value = 0;
    if (ConfigData().GetConfigData(config::StealthWithNotification, &value) == ConfigData::Unknown) {
        WK_LOG_ERROR("Error reading the tag stealth with notification from the profile");
        return false;
    }
    const bool on = value == 1 && IsStealthMode();
    if (on) {
        WK_LOG_TRACE("Stealth with notification  is enabled");
    }
    return on;
}

bool IsEDRInternetCheckDisabled() {
    return isOn(config::DisableEDRInternetCheck);
}

bool IsRescanButtonEnabled() {
    return isOn(config::EnableRescanButton);
}

bool IsUACDisabled() {
    const bool disabled = isOn(config::DisableUAC);
    if (disabled) {
        WK_LOG_INFO("Disable the use of UAC incase of admin users.");
    }
    return disabled;
}

bool IsNonRedirectionFlowEnabled() {
    return isOn(config::EnableNonRedirectionFlow);
}

bool IsDiscoveryOptimizationEnabled() {
    return isOn(config::DiscoveryOptimization);
}

bool IsNoCPMatchProbeOtherClusters() {
    return isOn(config::NoCPMatchProbeOtherClusters);
}

int GetVlanDetectInterval() {
    return static_cast<int>(numberOf(config::VlanDetectInterval));
}

unsigned int GetBackupServerLimit() {
    return std::min(numberOf(config::BackupServerLimit), kBackupServerLimit);
}

unsigned int GetCwaByodProbingInterval() {
    const unsigned int interval = numberOf(config::CwaByodProbingInterval);
    if (interval > kCwaByodProbingIntervalLimit) {
        WK_LOG_WARN("CwaByodProbingInterval = %u is greater than CwaByodProbingIntervalLimit", interval);
        return kCwaByodProbingIntervalLimit;
    }
    return interval;
}

unsigned int GetCwaByodMaxTimeout() {
    const unsigned int timeout = numberOf(config::CwaByodMaxTimeout);
    if (timeout > kCwaByodMaxTimeoutLimit) {
        WK_LOG_WARN("CwaByodMaxTimeout = %u is greater than CwaByodMaxTimeoutLimit", timeout);
        return kCwaByodMaxTimeoutLimit;
    }
    return timeout;
}

int GetNoSessionProbeRetryCount() {
    const std::string text = textOf(config::NoSessionProbeRetryCount);
    int count = 0;
    std::from_chars(text.data(), text.data() + text.size(), count);
    return std::to_string(count) == text ? count : -1;
}

std::string GetServerPublicKeyPem() {
    const std::string key = textOf(config::PublicKey);
    return key.empty() ? "" : "-----BEGIN PUBLIC KEY-----\n" + key + "\n-----END PUBLIC KEY-----\n";
}

void DisablePVASMode() {
    // Replacing, not rewriting in place, leaves the old switch whole when the text cannot be written.
    if (platform::replaceFile(GetPVASModeFilePath(), kPVASModeOff) != platform::ReplaceResult::Done) {
        WK_LOG(WK_LEVEL_UNNAMED, "PVAS: Error while writting to file");
    }
}

bool IsPVASModeEnabled() {
    const UniqueFile file{std::fopen(GetPVASModeFilePath().c_str(), "re")};
    if (!file) {
        WK_LOG(WK_LEVEL_UNNAMED, "PVAS: Could not open PVAS config mode file");
        return true;
    }
    char buffer[sizeof kPVASModeOff]; // One character more than the line shows whether it ends there.
    const std::string_view start{buffer, std::fread(buffer, 1, sizeof buffer, file.get())};
    return start.substr(0, start.find('\n')) != kPVASModeOff;
}

std::string GetComplianceManifestPath() {
    // Worked out once, by whichever thread asks first.
    static const std::string path = wk_path_is_location_resources()
                                        ? GetResourcesPath() + '/' + kComplianceManifest
                                        : GetProgramDataPathWithFileName(kComplianceManifest);
    return path;
}

std::string GetInstalledComplianceModuleVersion() {
    const UniqueFile file{std::fopen(GetComplianceManifestPath().c_str(), "re")};
    tinyxml2::XMLDocument manifest;
    if (!file || manifest.LoadFile(file.get()) != tinyxml2::XML_SUCCESS) {
        return {};
    }
    const auto* module = tinyxml2::XMLConstHandle(manifest).FirstChildElement("vpn").FirstChildElement().ToElement();
    if (!module) {
        return {};
    }
    const char* attribute = module->Attribute("version");
    const char* version = attribute ? attribute : "";
    WK_LOG_DEBUG("The OPSWAT module version is %s", version);
    return version;
}

bool IsComplianceModuleV3() {
    return GetInstalledComplianceModuleVersion().starts_with("3.");
}

int GetPluginRelativePath(const std::string& file, std::string& relativePath) {
    if (file.empty()) {
        WK_LOG_ERROR("Invalid parameter");
        return WK_FAILURE;
    }
    const Malloced<char> text = readFileData(__func__, file.c_str());
    if (!text) {
        return WK_FAILURE;
    }
    // Each of cJSON's lookups answers null to null.
    const Owner<cJSON, cJSON_Delete> description{cJSON_Parse(text.get())};
    const cJSON* plugin = cJSON_GetObjectItem(description.get(), "plugin");
    const char* path = cJSON_GetStringValue(cJSON_GetObjectItem(plugin, "relative-pathname"));
    if (!path) {
        return WK_FAILURE;
    }
    relativePath = path;
    return WK_SUCCESS;
}

bool SaveFlickAgentLogs(std::string& zipPath, int toHome) {
    const std::string folder = toHome ? "$HOME/" : "$HOME/Desktop/";
    const char* name = wk_path_is_agentless() ? "AgentlessLogs.zip" : "FlickAgentLogs.zip";
    const Malloced<char> path{wk_path_expand_home((folder + name).c_str())};
    if (!path) {
        WK_LOG_ERROR("Failed to expand Home Directory symbol");
        return false;
    }
    zipPath = path.get();
    return zipFolder(GetFlickerAgentLogPath(), zipPath, "") == kZipComplete;
}

std::string FormatDuration(long seconds) {
    if (seconds < 0) {
        return {};
    }
    const std::chrono::hh_mm_ss time{std::chrono::seconds(seconds)};
    return FormatString("%02ld:%02ld:%02ld", static_cast<long>(time.hours().count()),
                        static_cast<long>(time.minutes().count()), static_cast<long>(time.seconds().count()));
}

void SetModuleFlag1(bool value) {
    g_moduleFlag1 = value;
}

bool GetModuleFlag1() {
    return g_moduleFlag1;
}

void SetModuleFlag2(bool value) {
    g_moduleFlag2 = value;
}

bool GetModuleFlag2() {
    return g_moduleFlag2;
}

void SetModuleFlag3(bool value) {
    g_moduleFlag3 = value;
}

bool GetModuleFlag3() {
    return g_moduleFlag3;
}

void SetModuleFlag4(bool value) {
    g_moduleFlag4 = value;
}

bool GetModuleFlag4() {
    return g_moduleFlag4;
}

void SetModuleFlag5(bool value) {
    g_moduleFlag5 = value;
}

bool GetModuleFlag5() {
    return g_moduleFlag5;
}
