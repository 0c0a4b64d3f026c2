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
/// The finished archive is a new file that takes the old one's name, with its owner and mode: another hard link to the
/// old file goes on naming the old archive, and the old file's extended attributes are not carried over. Where the
/// folder allows no new file, the archive is copied over the old one once it is whole; a file size limit lowered by
/// another thread during that copy can leave the old file half written.
///
/// A file is opened as `wk_file_copy` opens its source: a regular one only, at once, and not one that the kernel makes
/// up. One that cannot be opened is left out, as is one without a name, and the archive is then incomplete; a folder,
/// as `listFilesRecursive` gives for one that it cannot look into, becomes an empty entry instead, which is incomplete
/// too. A `password` that is not empty protects every file that has content, with the traditional zip encryption; a
/// file that `wk_crc32_file` would refuse or cannot read, folders included, is then left out.
VEXA_API int create_zipfile_func(const std::vector<std::string>& files, const std::string& zipPath,
                                 const std::vector<std::string>& names, const std::string& password);
/// The same with each file under its own path, and no password.
VEXA_API int create_zipfile_func(const std::vector<std::string>& files, const std::string& zipPath);

/// Archives what `listFilesRecursive` finds, under paths relative to `folder`. Returns a ZipResult.
VEXA_API int zipFolder(const std::string& folder, const std::string& zipPath, const std::string& password);

/// Appends the regular files below `folder`, following no link. What cannot be looked into is appended too, a folder
/// with a slash at its end.
VEXA_API void listFilesRecursive(std::vector<std::string>& out, const std::string& folder);

/// Whether the file can be opened as an archive's input and needs a zip64 entry.
VEXA_API bool isLargeFile(const std::string& path);
