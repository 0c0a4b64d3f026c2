// The message with arguments.
#include "MsgWithArg.h"

MsgWithArg::MsgWithArg() = default;

MsgWithArg::MsgWithArg(const char* message) {
    setMessage(message);
}

MsgWithArg::~MsgWithArg() = default;

void MsgWithArg::setMessage(const char* message) {
    const SecureString<std::string> copy{message ? message : ""}; // Taken before the assignment wipes the old text.
    m_message = copy;
}

const char* MsgWithArg::getMessage() const {
    return m_message.c_str();
}

bool MsgWithArg::isMessageEmpty() const {
    return m_message.length() == 0;
}

void MsgWithArg::addArgument(const char* argument) {
    m_arguments.emplace_back(argument ? argument : "");
}

void MsgWithArg::addArgument(const std::string& argument) {
    addArgument(argument.c_str());
}
