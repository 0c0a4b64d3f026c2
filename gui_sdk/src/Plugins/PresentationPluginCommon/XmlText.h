// The text arguments of the XML classes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// A borrowed text, or null. It ends at its first zero byte, since the host reads documents as C strings.
/// Only for arguments: it is valid no longer than what it was made from.
class XmlText {
public:
    constexpr XmlText(std::nullptr_t = nullptr) {}
    constexpr XmlText(const char* text) : m_text(text ? std::string_view(text) : std::string_view()) {}
    XmlText(const std::string& text) : m_text(text.c_str()) {}
    constexpr XmlText(std::string_view text) : m_text(text.empty() ? "" : text.substr(0, text.find('\0'))) {}

    constexpr bool isNull() const { return m_text.data() == nullptr; }
    /// Empty for null.
    constexpr std::string_view view() const { return m_text; }

private:
    std::string_view m_text;
};
