// A message together with the arguments that MsgCatalog fills into it.
#pragma once

#include "SecureString.h"

#include <list>

/// Messages and arguments may carry user data, so each is wiped when it is replaced or destroyed. Texts are copied up
/// to their first NUL, and null is empty. [one thread at a time]
class VEXA_API MsgWithArg {
public:
    MsgWithArg();
    explicit MsgWithArg(const char* message);
    virtual ~MsgWithArg();

    /// The arguments stay. `message` may point into the present message.
    void setMessage(const char* message);
    /// Valid until the message changes.
    const char* getMessage() const;
    bool isMessageEmpty() const;

    void addArgument(const char* argument);
    void addArgument(const std::string& argument);

private:
    friend class MsgCatalog;

    SecureString<std::string> m_message;
    std::list<SecureString<std::string>> m_arguments;
};
