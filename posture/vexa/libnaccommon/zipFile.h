// Packs files, or a folder tree, into a zip archive. Files are streamed, and deflated at the highest level.
#pragma once

#include "Export.h"

#include <string>
#include <vector>

enum ZipResult : int {
    kZipComplete = 0,
    /// Something could not be read or written. If the archive could be finished, it holds what could be; if not, the
    /// old file at its path is left as it was, or none.
    kZipIncomplete = 2,
};

/// Creates or replaces the archive, with each file under the name of the same index. Returns a ZipResult. The old
/// file gives way only to a finished archive; a path that names anything but a regular file is refused at once.
///
/// A file without a name is left out, and one that cannot be read becomes an empty entry. A `password` that is not
/// empty protects every file that has content, with the traditional zip encryption; one that `wk_crc32_file` cannot
/// read is then left out.
VEXA_API int create_zipfile_func(const std::vector<std::string>& files, const std::string& zipPath,
                                 const std::vector<std::string>& names, const std::string& password);
/// The same with each file under its own path, and no password.
VEXA_API int create_zipfile_func(const std::vector<std::string>& files, const std::string& zipPath);

/// Archives what `listFilesRecursive` finds, under paths relative to `folder`. Returns a ZipResult.
VEXA_API int zipFolder(const std::string& folder, const std::string& zipPath, const std::string& password);

/// Appends the regular files below `folder`, following no link. What cannot be looked into is appended too, a folder
/// with a slash at its end.
VEXA_API void listFilesRecursive(std::vector<std::string>& out, const std::string& folder);

/// Whether the file can be opened and needs a zip64 entry.
VEXA_API bool isLargeFile(const std::string& path);
