// What the diagnostic collector stands on: time stamps, the automatic bundles in the user's log folder, and a launcher.
#include "TrawlUtil.h"

#include "StoragePath.h"
#include "StringHelpers.h"
#include "wk_directory.h"
#include "wk_file.h"
#include "wk_file_verify.h"
#include "wk_log.h"
#include "wk_process.h"
#include "wk_string.h"
#include "wk_sys.h"

#include <algorithm>
#include <functional>

namespace {

constexpr size_t kCommandLineSize = 2048;
constexpr int kMaxWords = 254;

bool isBundleName(std::string_view name) {
    if (!name.starts_with(kBundlePrefix)) {
        return false;
    }
    const size_t stampEnd = name.find_first_not_of("0123456789_", std::string_view{kBundlePrefix}.size());
    return stampEnd != name.npos && name.substr(stampEnd) == kBundleExtension;
}

std::optional<std::vector<std::string>> listBundles(const std::string& folder, const WkLogSite& site) {
    auto names = wk_directory_list(folder);
    if (!names) {
        WK_LOG_ERRNO_AT(site, WK_LEVEL_ERROR, "Unable to access AutoTrawlBundle Folder");
        return std::nullopt;
    }
    std::erase_if(*names, std::not_fn(isBundleName));
    return names;
}

} // namespace

std::string GetTimestamp(int format) {
    if (format != kTimestampForFiles) {
        return std::string(wk_ctime(wk_get_time())) + '\n';
    }
    tm now{};
    GetLocalTime(&now);
    return FormatString("_%02d%02d_%02d%02d", now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min);
}

int GetLocalTime(struct tm* out) {
    if (!out) {
        return WK_ERROR_INVALID_PARAMETER;
    }
    const time_t now = wk_get_time();
    wk_localtime(&now, out);
    return WK_SUCCESS;
}

int GetExistingTrawlCount(int* count) {
    if (!count) {
        return WK_ERROR_GENERAL;
    }
    const auto bundles = listBundles(GetLogFolderForUser(), __func__);
    *count = bundles ? static_cast<int>(bundles->size()) : 0;
    return bundles ? WK_SUCCESS : WK_ERROR_GENERAL;
}

int RemoveOldestBundle() {
    const std::string folder = GetLogFolderForUser();
    const auto bundles = listBundles(folder, __func__);
    if (!bundles) {
        return WK_ERROR_GENERAL;
    }
    const auto pathOf = [&](const std::string& name) { return folder + '/' + name; };
    const auto birthOf = [&](const std::string& name) { return wk_file_get_birth_time(pathOf(name).c_str()); };
    // Without a bundle this names the folder, which cannot be deleted as a file.
    const std::string oldest = pathOf(bundles->empty() ? "" : std::ranges::min(*bundles, {}, birthOf));
    if (wk_file_delete(oldest.c_str()) != WK_SUCCESS) {
        WK_LOG_ERRNO(WK_LEVEL_ERROR, "Failed to remove Trawl file %s wk_file_delete failed with: ", oldest.c_str());
        return WK_ERROR_GENERAL;
    }
    return WK_SUCCESS;
}

int LaunchWithSignatureCheck(const char* executable, const char* commandLine, const char* signer, int* pid, int flags) {
    if (!executable) {
        return WK_FAILURE;
    }
    if (wk_file_verify(executable, signer, WK_SIGNATURE_CODE) != WK_SUCCESS) {
        return WK_ERROR_CERTIFICATE;
    }
    // A line that was cut would name another file.
    std::string line = commandLine ? commandLine : "";
    char* words[kMaxWords];
    int count = 0;
    if (line.size() >= kCommandLineSize || wk_split_command_line(line.data(), &count, words, kMaxWords)) {
        return WK_FAILURE;
    }
    const int started = (flags & kLaunchDetached) != 0
                            ? wk_launch_process_detached(executable, count, words, signer)
                            : wk_launch_process_return_pid(executable, count, words, signer, flags);
    if (pid) {
        *pid = started;
    }
    return wk_result(started != 0);
}
