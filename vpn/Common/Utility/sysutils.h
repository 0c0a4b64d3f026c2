// A thin layer over the system: waiting, clocks, file tests, signals and the editing of text files.
//
// Failures are logged. Nothing is locked, so one file is not to be edited from two places at once. [any thread]
#pragma once

#include "Export.h"
#include "TimeVal.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <sys/select.h>
#include <sys/stat.h>
#include <vector>

// Waiting

/// `select`, carried on through signals. Unlike `select` it does not wait at all when `timeout` is null.
VEXA_C_API int tqn_select(int count, fd_set* readSet, fd_set* writeSet, fd_set* exceptionSet, const CTimeVal* timeout);

/// Sleeps the whole time and gives 0, unless a signal is caught: then -1 at once, with `errno` EINTR.
VEXA_C_API int milliseconds_sleep(uint32_t milliseconds);

// The time of day

VEXA_C_API uint64_t GetCurrentTimeMicroseconds();
/// Wraps about every 49.7 days.
VEXA_C_API uint32_t GetCurrentTimeMillis();
VEXA_C_API time_t GetCurrentTimeSeconds();

/// The local time. 0 or a suite code.
VEXA_C_API long TimeNow(tm* now);
/// The local time through `strftime`. An empty result, or one that does not fit, is GLOBAL_ERROR_UNEXPECTED.
VEXA_C_API long TimeNowToString(const char* format, char* buffer, uint32_t size);

// Files. The tests follow symbolic links.

/// 0 or the error number.
VEXA_C_API int unlink_file(const char* path);
/// True for a regular file, and for a socket, whose type has the same bit.
VEXA_C_API bool fileExists(const std::string& path);
VEXA_C_API bool directoryExists(const std::string& path);
/// Whether the file exists, is not empty and may be read by its owner.
VEXA_C_API bool fileIsReadable(const std::string& path);

// The process

/// There is nothing to give back on this platform. Always true.
VEXA_C_API bool ReleaseMemory();

using SignalHandler = void (*)(int);
/// The signal will interrupt system calls. `previous` may be null; it receives the old handler, or null on failure.
VEXA_C_API bool install_sighdlr(int signalNumber, SignalHandler handler, SignalHandler* previous);

struct kinfo_proc;
/// Gives the process table in `*list`, which must be null before and which the caller frees with `free`.
/// Returns 0, or an error number and no list.
int GetBSDProcessList(kinfo_proc** list, size_t* count);

/// The forms of `SysUtils::GetFormattedTime`. Any other value is taken as `Locale`.
enum class TIME_REPRESENTATION {
    Locale = 0,
    /// "_0917_0835"
    FileSuffix = 1,
    /// "Tue Sep 17 08:35:12 2024" and a line feed
    Asctime = 2,
    /// "Tue Sep 17 08:35:12 2024 UTC"
    WithZone = 3,
};

class VEXA_API SysUtils {
public:
    enum eFileInsertPos { InsertAfter = 0, InsertBefore = 1 };

    static bool getFileInfo(const char* path, struct stat& info);
    static std::string GetFormattedTime(TIME_REPRESENTATION form);

    // Text files. A line is taken up to its first NUL and without the carriage returns at its end, and is written
    // back that way. Empty names and lines are refused. A change that fails leaves the file as it was.

    /// Inserts `line` once, next to the first line that begins with `match`, or else at the end.
    static bool insertIntoFilePrePostMatchingLine(const std::string& file, const std::string& line,
                                                  const std::string& match, eFileInsertPos position);
    static bool InsertIntoFileBeforeMatchingLine(const std::string& file, const std::string& line,
                                                 const std::string& match);
    static bool InsertIntoFileAfterMatchingLine(const std::string& file, const std::string& line,
                                                const std::string& match);

    /// Creates the file, or replaces its contents while it keeps its mode, owner and symbolic links.
    static bool SetTextFileContents(const std::string& file, const std::string& contents);
    /// Removes every equal line. True when none is left, as in a file that is missing.
    static bool RemoveFromFileMatchingLine(const std::string& file, const std::string& line);
    /// Appends a line feed and then `line`.
    static bool AppendLineToFile(const std::string& file, const std::string& line);

    /// Whether the file has a line equal to `line`.
    static bool SeachFileForMatchingLine(const std::string& file, const std::string& line);
    /// True for an empty file too.
    static bool FileHasOnlyWhiteSpace(const std::string& file);
    /// After a failure `lines` holds those read until then.
    static bool ReadTextFile(const std::string& file, std::vector<std::string>& lines);
};
