// The agent's protocol spelt byte by byte, independently of the library's codec.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test::wire {

// Message ids, agent to plug-in
constexpr uint32_t kStepStatus = 0x04092064;
constexpr uint32_t kRemediationList = 0x04092065;
constexpr uint32_t kPopup = 0x04092066;
constexpr uint32_t kProductList = 0x04092067;
constexpr uint32_t kPreferenceList = 0x04092069;
constexpr uint32_t kFullPostureList = 0x0409206a;
constexpr uint32_t kNotificationWindow = 0x0409206b;
constexpr uint32_t kNotificationData = 0x0409206c;
constexpr uint32_t kClosePopups = 0x0409206d;
constexpr uint32_t kCertRequest = 0x04090068;
constexpr uint32_t kProfileChanged = 0x040b0001;

// Message ids, plug-in to agent
constexpr uint32_t kPopupReply = 0x09240064;
constexpr uint32_t kAction = 0x09240065;
constexpr uint32_t kCertReply = 0x09040066;
constexpr uint32_t kNewConnection = 0x09040067;
constexpr uint32_t kPreferenceAction = 0x09040068;

/// Four bytes without a tag, as in a length or a count.
inline std::string raw32(size_t number) {
    return {char(number), char(number >> 8), char(number >> 16), char(number >> 24)};
}

// Tagged fields. A record is its code and its fields: '\x54' + int32(1) + int32(2).

inline std::string int32(int32_t number) {
    return '\x03' + raw32(static_cast<uint32_t>(number));
}

inline std::string uint32(uint32_t number) {
    return '\x0b' + raw32(number);
}

inline std::string flag(bool value) {
    return {'\x09', char(value)};
}

inline std::string text(std::string_view bytes) {
    return '\x21' + raw32(bytes.size()).append(bytes);
}

/// A vector of texts or of records, each already encoded.
inline std::string list(const std::vector<std::string>& elements) {
    std::string bytes = '\x20' + raw32(elements.size());
    for (const std::string& element : elements) {
        bytes += element;
    }
    return bytes;
}

inline std::string int32List(const std::vector<int32_t>& numbers) {
    std::string bytes = '\x23' + raw32(numbers.size());
    for (const int32_t number : numbers) {
        bytes += raw32(static_cast<uint32_t>(number));
    }
    return bytes;
}

inline std::string frame(uint32_t id, std::string_view payload = "") {
    return raw32(payload.size() + 8) + raw32(id).append(payload);
}

} // namespace test::wire
