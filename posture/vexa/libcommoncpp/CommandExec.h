// Runs a shell command and captures its standard output.
#pragma once

#include "Export.h"

#include <list>
#include <string>

/// The command goes to the shell as it is, so it must come from a trusted source. `Execute` blocks until the command
/// has ended, and ignores its exit status. It returns WK_SUCCESS, WK_ERROR_INVALID_PARAMETER for a null command, or
/// WK_ERROR_GENERAL when the command cannot be started or read; on a failure the output is left as it was.
class VEXA_API CCommandExec {
public:
    /// The result of asking for the text of an object that has no command.
    static constexpr int kNoCommand = -11;

    CCommandExec() = default;
    explicit CCommandExec(const char* command);
    virtual ~CCommandExec();

    /// These two replace `output`.
    int Execute(const char* command, std::string& output);
    int Execute(std::string& output);

    /// These two append to `lines`.
    int Execute(const char* command, std::list<std::string>& lines);
    int Execute(std::list<std::string>& lines);

    /// Appends the lines of `text`, each cut at its first carriage return. The last need not end with a line feed.
    static void SplitLines(const std::string& text, std::list<std::string>& lines);

private:
    std::string m_strCommand;
};
