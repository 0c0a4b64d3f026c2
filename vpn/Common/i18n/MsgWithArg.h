// A message together with the arguments that MsgCatalog fills into its slots.
//
// A slot is "%", any digits and "$" signs, and one more character, which makes no difference: "%d" and even "%%" are
// slots like "%s". A "%" at the very end is not.
//
//     %s       the first such slot takes the first argument, the second the second
//     %2$s     takes the second argument
//     %5s      takes the argument after that of the slot before it, with blanks in front to make up five bytes
//     %2$5s    both
//
// Missing arguments are empty. So is a slot that makes no sense, or that asks for an argument beyond the tenth.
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
