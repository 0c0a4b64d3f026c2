// What the fuzzers share. Each defines `fuzz::run`, and is linked with the entry points that call it.
#pragma once

#include <filesystem>
#include <string_view>

namespace fuzz {

/// Tries one input. It has no terminator, and AddressSanitizer guards both its ends.
void run(std::string_view input);

/// Makes the input a finding unless `promise` was kept.
void require(bool kept, const char* promise);

/// Has the posture logger format every record, and makes a finding of an exception that was stopped on its way to the
/// host. In force from the start, until the library sets up its log itself.
void watchLog();

/// Creates or replaces the file, and the folders above it.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace fuzz
