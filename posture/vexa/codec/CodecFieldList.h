// What makes a plain structure a record: a code, and the one list of fields that writer, reader and renderer walk.
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>

/// A record's members in their order on the wire, and the keys under which its text form shows them.
template <typename... Members>
class CodecFieldList {
public:
    /// `keys` are joined by ", ".
    explicit CodecFieldList(std::string_view keys, Members&... members) : m_keys(keys), m_members(members...) {}

    /// Calls `operation` with each member until it returns other than 0, and returns its last result.
    template <typename Operation>
    int walk(Operation operation) const {
        int result = 0;
        std::apply([&](auto&... member) { (void)(((result = operation(member)) == 0) && ...); }, m_members);
        return result;
    }

    /// The same, with the member's key as a second argument.
    template <typename Operation>
    int walkWithKeys(Operation operation) const {
        constexpr std::string_view kSeparator = ", ";
        size_t start = 0;
        return walk([&](auto& member) {
            const std::string_view key = m_keys.substr(start, m_keys.find(kSeparator, start) - start);
            start += key.size() + kSeparator.size();
            return operation(member, key);
        });
    }

private:
    std::string_view m_keys;
    std::tuple<Members&...> m_members;
};

/// Ends a record's definition, naming its code and all its members. A member's name is its key.
#define CODEC_RECORD(code, ...)                           \
    static constexpr uint8_t kCode = (code);              \
    auto fields() {                                       \
        return CodecFieldList(#__VA_ARGS__, __VA_ARGS__); \
    }                                                     \
    auto fields() const {                                 \
        return CodecFieldList(#__VA_ARGS__, __VA_ARGS__); \
    }

template <typename T>
concept CodecRecord = requires {
    T::kCode;
};
