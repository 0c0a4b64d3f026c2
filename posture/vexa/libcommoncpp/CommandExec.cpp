// Runs shell commands.
#include "CommandExec.h"

#include "Owner.h"
#include "Posix.h"
#include "wk_log.h"

#include <cerrno>
#include <fcntl.h>
#include <sstream>

namespace {

void closeCommand(FILE* stream) {
    // ECHILD only says that the host reaps its children itself.
    if (pclose(stream) == -1 && errno != ECHILD) {
        WK_LOG_AS("Execute", WK_LEVEL_ERROR, "pclose error = %d", errno);
    }
}

} // namespace

CCommandExec::CCommandExec(const char* command) : m_strCommand(command ? command : "") {}

CCommandExec::~CCommandExec() = default;

int CCommandExec::Execute(const char* command, std::string& output) {
    if (!command) {
        return WK_ERROR_INVALID_PARAMETER;
    }
    const Owner<FILE, closeCommand> stream{popen(command, "r")};
    if (!stream) {
        WK_LOG_ERROR("popen error = %d", errno);
        return WK_ERROR_GENERAL;
    }
    fcntl(fileno(stream.get()), F_SETFD, FD_CLOEXEC);
    std::string text;
    if (!platform::readAll(fileno(stream.get()), text)) {
        WK_LOG_ERROR("fread error = %d", errno);
        return WK_ERROR_GENERAL;
    }
    output = std::move(text);
    return WK_SUCCESS;
}

int CCommandExec::Execute(std::string& output) {
    return m_strCommand.empty() ? kNoCommand : Execute(m_strCommand.c_str(), output);
}

int CCommandExec::Execute(const char* command, std::list<std::string>& lines) {
    std::string output;
    const int result = Execute(command, output);
    SplitLines(output, lines);
    return result;
}

int CCommandExec::Execute(std::list<std::string>& lines) {
    return Execute(m_strCommand.c_str(), lines);
}

void CCommandExec::SplitLines(const std::string& text, std::list<std::string>& lines) {
    std::istringstream stream{text};
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line.substr(0, line.find('\r')));
    }
}
