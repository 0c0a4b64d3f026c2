// Reading /proc, where anything may vanish between two calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Each call that reads gives nothing, with `errno` set, when it cannot.
namespace platform::procfs {

/// "/proc/<pid>/<entry>".
std::string pathOf(int pid, std::string_view entry);

std::optional<std::string> readLink(const std::string& path);
/// The names in a folder that are numbers: processes or descriptors.
std::optional<std::vector<int>> listNumbers(const std::string& folder);

/// The pieces of `text` between runs of `separator`.
std::vector<std::string_view> split(std::string_view text, char separator);
/// The number at the start of `text`; 0 when there is none.
int toNumber(std::string_view text, int base = 10);

} // namespace platform::procfs
