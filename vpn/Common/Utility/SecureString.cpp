// The wiping string, in its narrow and its wide form.
#include "SecureString.h"

#include "Posix.h"

namespace {

/// Characters reserved beyond what an append needs.
constexpr size_t kHeadroom = 256;

template <typename Char>
std::basic_string_view<Char> upToNul(const std::basic_string<Char>& text) {
    return text.c_str(); // NOLINT(readability-redundant-string-cstr)
}

} // namespace

template <typename T>
SecureString<T>::SecureString() = default;

template <typename T>
SecureString<T>::SecureString(const Char* text) : m_text(text) {}

template <typename T>
SecureString<T>::SecureString(const Char* text, unsigned long length) : m_text(text, length) {}

template <typename T>
SecureString<T>::SecureString(const T& text) : SecureString(text.c_str()) {}

template <typename T>
SecureString<T>::SecureString(const SecureString& other) : SecureString(other.c_str()) {}

template <typename T>
SecureString<T>& SecureString<T>::operator=(const SecureString<T>& other) {
    if (this != &other) {
        Reset(m_text);
        m_text.assign(other.c_str());
    }
    return *this;
}

template <typename T>
SecureString<T>::~SecureString() {
    Reset(m_text);
}

template <typename T>
SecureString<T>& SecureString<T>::operator+=(const T& text) {
    const size_t total = m_text.length() + text.length();
    if (total < m_text.capacity()) {
        m_text.append(upToNul(text));
        return *this;
    }
    // `text` may be the held string itself, so the old buffer is wiped last.
    T grown;
    grown.reserve(total + kHeadroom);
    grown.append(upToNul(m_text)).append(upToNul(text));
    Reset(m_text);
    m_text.swap(grown);
    return *this;
}

template <typename T>
auto SecureString<T>::c_str() const -> const Char* {
    return m_text.c_str();
}

template <typename T>
unsigned long SecureString<T>::length() const {
    return m_text.length();
}

template <typename T>
SecureString<T>::operator T&() {
    return m_text;
}

template <typename T>
void SecureString<T>::Reset(T& text) {
    platform::wipe(text.data(), text.length() * sizeof(Char));
    text.clear();
}

template <typename T>
SecureString<T> SecureString<T>::GetAndClear(const Char* text) {
    SecureString copy;
    if (text) {
        copy.m_text = text;
        platform::wipe(const_cast<Char*>(text), copy.length() * sizeof(Char));
    }
    return copy;
}

template class SecureString<std::string>;
template class SecureString<std::wstring>;
