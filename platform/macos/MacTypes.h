// The status that the calls of Core Services and of Security return.
#pragma once

#include <cstdint>

using OSStatus = std::int32_t;

constexpr OSStatus noErr = 0;
constexpr OSStatus paramErr = -50;
