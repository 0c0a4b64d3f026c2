// The build date that the suite's Mach-O images carry in the section "__date" of the segment "__DATA".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// Seconds since the epoch, from the bytes of an image or of a universal file's first x86 or x86_64 slice.
/// Nothing when there is no such section. The bytes may be anything; nothing outside them is read.
std::optional<uint64_t> readBuildDate(std::string_view file);
