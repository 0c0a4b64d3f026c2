// What the diagnostic collector stands on: time stamps, the automatic bundles in the user's log folder, and a launcher.
#pragma once

#include "Export.h"

#include <ctime>
#include <string>

/// An automatic bundle's name is the prefix, any run of digits and underscores, and the extension.
constexpr char kBundlePrefix[] = "AutoTRAWLBundle";
constexpr char kBundleExtension[] = ".zip";

/// The format of `GetTimestamp` for file names: "_1219_1030" on 19 December at 10:30.
constexpr int kTimestampForFiles = 1;

/// The local time now. Any other `format` gives the text of `asctime`.
VEXA_API std::string GetTimestamp(int format);
/// WK_SUCCESS, or WK_ERROR_INVALID_PARAMETER for null.
VEXA_API int GetLocalTime(struct tm* out);

// Both work on `GetLogFolderForUser`, and return WK_SUCCESS or WK_ERROR_GENERAL.

VEXA_API int GetExistingTrawlCount(int* count);
/// By the time of creation. A bundle that has none counts as the oldest; among equals the first listed does.
VEXA_API int RemoveOldestBundle();

/// The flag of `LaunchWithSignatureCheck` for a process that is not the caller's child, and needs no reaping.
constexpr int kLaunchDetached = 1;

/// Starts `executable` with the words of `commandLine`, in which double quotes group words, and stores its id in `pid`.
/// Returns WK_SUCCESS, WK_ERROR_CERTIFICATE when it is not `signer`'s, or WK_FAILURE, as for a line of more than 2047
/// characters.
VEXA_API int LaunchWithSignatureCheck(const char* executable, const char* commandLine, const char* signer, int* pid,
                                      int flags);
