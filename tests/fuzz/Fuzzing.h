// What the fuzzers share. Each defines `fuzz::run`, and is linked with the entry points that call it.
#pragma once

#include "Owner.h"

#include <ctime>
#include <filesystem>
#include <libxml/tree.h>
#include <string>
#include <string_view>

namespace fuzz {

/// What `time` and `gettimeofday` give in every fuzzer, so that an input takes the same path on any day: 2100-01-01
/// 00:00:00 UTC, the build date of make-seeds' tool, which lies within the lives of its certificates. The monotonic
/// clocks, and the real time that libFuzzer keeps its own limits by, go on.
constexpr std::time_t kNow = 4'102'444'800;

/// Tries one input. It has no terminator, and AddressSanitizer guards both its ends.
void run(std::string_view input);

/// Makes the input a finding unless `promise` was kept.
void require(bool kept, const char* promise);

/// Has the posture logger format every record, and makes a finding of an exception that was stopped on its way to the
/// host. In force from the start, until the library sets up its log itself.
void watchLog();

using XmlDocument = Owner<xmlDoc, xmlFreeDoc>;

/// Makes the input a finding unless `xml` is a well-formed XML document, read as strictly as a host may read it: no
/// recovery, no entity substituted, no DTD loaded, no network. Gives the document. [any thread]
XmlDocument requireWellFormed(std::string_view xml);

/// What make-seeds made, beside the program: the path of a file in that folder. Named by the program's path as it was
/// started, which tests/fuzz/run keeps the same in every checkout.
std::string madeSeed(std::string_view name);

/// A file of the fuzzer's empty folder in the sandbox's /tmp. Its path is the same in every checkout, also where the
/// code under test makes it absolute.
std::string scratchFile(std::string_view name);

/// Creates or replaces the file, and the folders above it.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace fuzz
