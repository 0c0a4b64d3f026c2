// The operations of SysUtils on text files. Each reads the whole file, and an edit replaces it in one step.
#include "sysutils.h"

#include "AppLog.h"
#include "Posix.h"
#include "ReplaceFile.h"
#include "StringUtils.h"
#include "Text.h"
#include "UniqueFd.h"

#include <algorithm>
#include <fcntl.h>
#include <optional>

namespace {

constexpr char kInvalidArgument[] = "At least one argument is invalid";
constexpr char kInvalidFileName[] = "File name argument is invalid";
constexpr char kOpenFailed[] = "Failed to open file %s";
constexpr char kUpdateFailed[] = "Failed to update file %s";
constexpr char kSearchCutShort[] = "Failed to inspect all lines in file %s";
constexpr char kEditCutShort[] = "Failed to fully inspect file %s";

struct TextFile {
    std::string bytes;
    /// False when an error ended the reading.
    bool complete = false;

    bool lastLineIsOpen() const { return !bytes.empty() && !bytes.ends_with('\n'); }

    std::vector<std::string> lines() const {
        std::vector<std::string> result = CStringUtils::tokenize(bytes, '\n');
        if (!complete || !lastLineIsOpen()) {
            result.pop_back();
        }
        for (std::string& line : result) {
            line = CStringUtils::removeTrailingWhitespacesA(line, CStringUtils::kLineEndsOnly);
        }
        return result;
    }
};

// These helpers log for the operation that called them, at the line of the call.

/// Nothing when the file cannot be opened.
std::optional<TextFile> readText(const LogSite& site, const std::string& path) {
    const UniqueFd file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (!file) {
        APP_LOG_AT(site, Error, kOpenFailed, path.c_str());
        return std::nullopt;
    }
    TextFile text;
    text.complete = platform::readAll(file.get(), text.bytes);
    return text;
}

bool checkComplete(const LogSite& site, const TextFile& text, const char* complaint, const std::string& path) {
    if (!text.complete) {
        APP_LOG_AT(site, Error, complaint, path.c_str());
    }
    return text.complete;
}

bool writeLines(const LogSite& site, const std::string& path, const std::vector<std::string>& lines,
                bool leaveLastOpen) {
    std::string contents;
    for (const std::string& line : lines) {
        contents.append(line).push_back('\n');
    }
    if (leaveLastOpen) {
        contents.pop_back();
    }
    if (!SysUtils::SetTextFileContents(path, contents)) {
        APP_LOG_AT(site, Error, kUpdateFailed, path.c_str());
        return false;
    }
    return true;
}

bool isMissing(const std::string& path) {
    return access(path.c_str(), F_OK) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

bool SysUtils::insertIntoFilePrePostMatchingLine(const std::string& file, const std::string& line,
                                                 const std::string& match, eFileInsertPos position) {
    if (file.empty() || line.empty() || match.empty()) {
        APP_LOG_ERROR(kInvalidArgument);
        return false;
    }
    const auto text = readText(__func__, file);
    if (!text || !checkComplete(__func__, *text, kEditCutShort, file)) {
        return false;
    }
    std::vector<std::string> lines = text->lines();
    auto place = std::ranges::find_if(lines, [&](const std::string& held) { return held.starts_with(match); });
    if (place != lines.end() && position == InsertAfter) {
        ++place;
    }
    const bool leaveLastOpen = text->lastLineIsOpen() && place != lines.end();
    // A NUL in the new line would end the file there.
    lines.emplace(place, platform::upToNul(line));
    return writeLines(__func__, file, lines, leaveLastOpen);
}

bool SysUtils::InsertIntoFileBeforeMatchingLine(const std::string& file, const std::string& line,
                                                const std::string& match) {
    return insertIntoFilePrePostMatchingLine(file, line, match, InsertBefore);
}

bool SysUtils::InsertIntoFileAfterMatchingLine(const std::string& file, const std::string& line,
                                               const std::string& match) {
    return insertIntoFilePrePostMatchingLine(file, line, match, InsertAfter);
}

bool SysUtils::SetTextFileContents(const std::string& file, const std::string& contents) {
    if (file.empty()) {
        APP_LOG_ERROR(kInvalidFileName);
        return false;
    }
    const auto result = platform::replaceFile(file, platform::upToNul(contents));
    if (result != platform::ReplaceResult::Done) {
        APP_LOG_ERROR(result == platform::ReplaceResult::OpenFailed ? kOpenFailed : kUpdateFailed, file.c_str());
        return false;
    }
    return true;
}

bool SysUtils::RemoveFromFileMatchingLine(const std::string& file, const std::string& line) {
    if (file.empty() || line.empty()) {
        APP_LOG_ERROR(kInvalidArgument);
        return false;
    }
    if (!SeachFileForMatchingLine(file, line) && isMissing(file)) {
        return true;
    }
    const auto text = readText(__func__, file);
    if (!text || !checkComplete(__func__, *text, kEditCutShort, file)) {
        return false;
    }
    std::vector<std::string> lines = text->lines();
    const bool leaveLastOpen = text->lastLineIsOpen() && lines.back() != line;
    return std::erase(lines, line) == 0 || writeLines(__func__, file, lines, leaveLastOpen);
}

bool SysUtils::AppendLineToFile(const std::string& file, const std::string& line) {
    if (file.empty() || line.empty()) {
        APP_LOG_ERROR(kInvalidArgument);
        return false;
    }
    UniqueFd output{open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, DEFFILEMODE)};
    if (!output) {
        APP_LOG_ERROR(kOpenFailed, file.c_str());
        return false;
    }
    const off_t oldSize = lseek(output.get(), 0, SEEK_END);
    if (!platform::writeAll(output.get(), std::string("\n").append(platform::upToNul(line))) || !output.close()) {
        // Half a line would read as a different one.
        [[maybe_unused]] const int undone = truncate(file.c_str(), oldSize);
        APP_LOG_ERROR("Failed to append to file %s", file.c_str());
        return false;
    }
    return true;
}

bool SysUtils::SeachFileForMatchingLine(const std::string& file, const std::string& line) {
    if (file.empty() || line.empty()) {
        APP_LOG_ERROR(kInvalidArgument);
        return false;
    }
    const auto text = readText(__func__, file);
    if (!text) {
        return false;
    }
    if (std::ranges::count(text->lines(), line) > 0) {
        return true;
    }
    checkComplete(__func__, *text, kSearchCutShort, file);
    return false;
}

bool SysUtils::FileHasOnlyWhiteSpace(const std::string& file) {
    if (file.empty()) {
        APP_LOG_ERROR(kInvalidFileName);
        return false;
    }
    const auto text = readText(__func__, file);
    return text && platform::trimmed(text->bytes).empty() && checkComplete(__func__, *text, kSearchCutShort, file);
}

bool SysUtils::ReadTextFile(const std::string& file, std::vector<std::string>& lines) {
    lines.clear();
    if (file.empty()) {
        APP_LOG_ERROR("Invalid file name");
        return false;
    }
    const auto text = readText(__func__, file);
    if (!text) {
        return false;
    }
    lines = text->lines();
    return checkComplete(__func__, *text, kSearchCutShort, file);
}
