// The crypto wrapper takes bytes where the tests have strings.
#pragma once

#include <cstdint>
#include <string>

inline const uint8_t* bytes(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

inline uint8_t* bytes(std::string& text) {
    return reinterpret_cast<uint8_t*>(text.data());
}

inline uint32_t length(const std::string& text) {
    return static_cast<uint32_t>(text.size());
}
