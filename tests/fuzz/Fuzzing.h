// What the fuzzers share. Each defines `fuzz::run`, and is linked with the entry points that call it.
#pragma once

#include "Owner.h"

#include <filesystem>
#include <libxml/tree.h>
#include <string_view>

namespace fuzz {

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

/// Creates or replaces the file, and the folders above it.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace fuzz
