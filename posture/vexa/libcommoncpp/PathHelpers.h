// Temporary names and path texts, as standard strings. None of these logs.
#pragma once

#include "Export.h"

#include <string>

/// A name that nothing in the working directory has now. Throws `std::runtime_error` when there is none.
VEXA_API std::string GetTempFileName();

/// The path of a new folder under /tmp that only its owner may use. Throws `std::runtime_error` on failure.
VEXA_API std::string CreateTempFolder();

/// What stands before the last slash. Throws `std::invalid_argument` without a slash, or when that part is too long.
VEXA_API std::string GetDirName(const std::string& path);

/// `folder`, a slash and `name`, cut to the path limit. Mind the order of the arguments.
VEXA_API std::string JoinPath(const std::string& name, const std::string& folder);

/// Splits at the last slash. Without one, `folder` and `file` keep their values.
VEXA_API void SplitPath(const std::string& path, std::string& folder, std::string& file);
