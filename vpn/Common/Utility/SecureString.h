// A string whose characters are overwritten with zeros before their storage is given up.
#pragma once

#include "Export.h"

#include <string>

/// Exists for `std::string` and `std::wstring`. A text that comes without a length is taken up to its first NUL.
/// [one thread at a time]
template <typename T>
class VEXA_API SecureString {
public:
    using Char = typename T::value_type;

    SecureString();
    /// `text` must not be null.
    SecureString(const Char* text);
    SecureString(const Char* text, unsigned long length);
    SecureString(const T& text);
    SecureString(const SecureString& other);
    SecureString& operator=(const SecureString& other);
    ~SecureString();

    /// Appends without leaving a copy behind when the text moves to a larger buffer.
    SecureString& operator+=(const T& text);

    const Char* c_str() const;
    unsigned long length() const;
    /// The held string. Characters that are cut off or moved through this reference are not wiped.
    operator T&();

    /// Wipes and empties any string; its buffer stays.
    static void Reset(T& text);
    /// Copies `text`, then wipes it where it lies, so it must be writable. Null gives an empty string.
    static SecureString GetAndClear(const Char* text);

private:
    T m_text;
};

extern template class SecureString<std::string>;
extern template class SecureString<std::wstring>;
