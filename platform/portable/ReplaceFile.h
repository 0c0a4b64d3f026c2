// Gives a file new contents without putting the old ones at risk.
#pragma once

#include "Owner.h"
#include "Posix.h"
#include "UniqueFd.h"

#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace platform {

enum class ReplaceResult { Done, OpenFailed, WriteFailed };

namespace detail {

/// Removes `path` and leaves `errno` as it was.
inline void discard(const char* path) {
    const int error = errno;
    unlink(path);
    errno = error;
}

} // namespace detail

/// A new file beside `target`, written piece by piece, that takes the place of the old one only when it is complete. It
/// is made exclusively, so it follows no link, and gets the old file's owner at once and its mode at the end. Until
/// then it is removed again on every way out. It is a new file: another hard link to the old one goes on naming the
/// old contents, and the old file's extended attributes stay with them.
class Draft {
public:
    /// Empty when no such file can take the old one's place: the folder is not ours to change, or the owner not ours to
    /// give.
    Draft(const char* target, const struct stat& old)
        : m_target(target),
          m_path(std::string(target) + ".XXXXXX"),
          m_file(mkostemp(m_path.data(), O_CLOEXEC)),
          m_mode(old.st_mode & ALLPERMS) {
        if (m_file && fchown(m_file.get(), old.st_uid, old.st_gid) != 0) {
            m_file = UniqueFd{};
            detail::discard(m_path.c_str());
        }
        m_made = static_cast<bool>(m_file);
    }
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;
    ~Draft() {
        m_file = UniqueFd{};
        if (m_made && !m_renamed) {
            detail::discard(m_path.c_str());
        }
    }

    explicit operator bool() const { return static_cast<bool>(m_file); }

    /// False, with `errno` set, when the bytes did not all go.
    bool write(std::string_view bytes) { return writeAll(m_file.get(), bytes); }
    /// The draft itself, for a writer that goes back over what it wrote.
    int fd() const { return m_file.get(); }

    /// Gives the draft the old file's mode and brings it to the disk. False, with `errno` set, when it cannot.
    bool finish() {
        // The mode comes after the writes, which would clear its set-user-id bit.
        return fchmod(m_file.get(), m_mode) == 0 && fsync(m_file.get()) == 0 && m_file.close();
    }

    /// Puts the finished draft in the old file's place. False, with `errno` set, when the name cannot be taken.
    bool rename() {
        m_renamed = std::rename(m_path.c_str(), m_target) == 0;
        return m_renamed;
    }

private:
    const char* m_target;
    std::string m_path;
    UniqueFd m_file;
    mode_t m_mode;
    bool m_made = false;
    bool m_renamed = false;
};

namespace detail {

/// Writes a new file beside `target` and renames it. Nothing when no such file can take the old one's place.
inline std::optional<bool> replaceByRenaming(const char* target, const struct stat& old, std::string_view bytes) {
    Draft draft{target, old};
    if (!draft) {
        return std::nullopt;
    }
    if (!draft.write(bytes) || !draft.finish()) {
        return false;
    }
    return draft.rename() ? std::optional{true} : std::nullopt;
}

} // namespace detail

/// Gives the regular file `fd`, of `oldSize` bytes, new contents of `size` bytes, for where it cannot be replaced:
/// `put(offset, count)` writes that part of them at the file's offset. The part beyond the old end goes first, so that
/// a full disk shows before an old byte is touched, and a file size limit below the new size, which would let the old
/// bytes be overwritten up to it, is looked at before anything. False, with `errno` set and the old bytes kept, when
/// the new ones do not fit. Only a limit lowered by another thread or process while the call overwrites can still
/// leave the file half written, though never a killed host.
template <typename Put>
bool overwriteInPlace(int fd, off_t oldSize, uintmax_t size, Put put) {
    if (size > fileSizeLimit()) {
        errno = EFBIG;
        return false;
    }
    const auto end = static_cast<off_t>(size);
    const off_t overlap = std::min(end, oldSize);
    if (lseek(fd, overlap, SEEK_SET) < 0 || !put(overlap, end - overlap) || fsync(fd) != 0) {
        const int error = errno;
        errno = ftruncate(fd, oldSize) == 0 ? error : errno;
        return false;
    }
    return lseek(fd, 0, SEEK_SET) == 0 && put(0, overlap) && ftruncate(fd, end) == 0 && fsync(fd) == 0;
}

namespace detail {

/// Overwrites `fd` with `bytes` where it cannot be replaced.
inline bool overwrite(int fd, off_t oldSize, std::string_view bytes) {
    return overwriteInPlace(fd, oldSize, bytes.size(), [&](off_t offset, off_t count) {
        return writeAll(fd, bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(count)));
    });
}

} // namespace detail

/// As `replaceFile`, for the regular file that `file` holds open under the name `path`. That name is replaced, and not
/// followed should it have become a link since; where that cannot be, `file` is overwritten.
inline ReplaceResult replaceOpenFile(int file, const char* path, std::string_view bytes) {
    struct stat old {};
    if (fstat(file, &old) != 0 || !S_ISREG(old.st_mode)) {
        return ReplaceResult::OpenFailed;
    }
    const std::optional<bool> renamed = detail::replaceByRenaming(path, old, bytes);
    return (renamed ? *renamed : detail::overwrite(file, old.st_size, bytes)) ? ReplaceResult::Done
                                                                              : ReplaceResult::WriteFailed;
}

/// Makes `bytes` the contents of the file at `path`, wherever `fopen` could open it for writing, but for a pipe that no
/// one reads, which fails at once; one whose reader leaves fails with EPIPE, without SIGPIPE. The file keeps its mode,
/// its owner and the symbolic links to it. A failure sets `errno` and leaves the old contents, or no file. Where the
/// folder allows a new file beside it, the file is replaced by a `Draft`, with what that keeps and what not; elsewhere
/// it is overwritten in place, as `overwriteInPlace` says, and can be left half written by a limit lowered meanwhile.
inline ReplaceResult replaceFile(const std::string& path, std::string_view bytes) {
    // Opening leaves it to the system to judge the permissions and the links on the way.
    const bool isNew = access(path.c_str(), F_OK) != 0;
    UniqueFd file{openWithoutWaiting(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, DEFFILEMODE)};
    struct stat old {};
    if (!file || fstat(file.get(), &old) != 0) {
        return ReplaceResult::OpenFailed;
    }
    if (!S_ISREG(old.st_mode)) {
        return writeAll(file.get(), bytes) && file.close() ? ReplaceResult::Done : ReplaceResult::WriteFailed;
    }

    const Malloced<char> target{realpath(path.c_str(), nullptr)};
    const std::optional<bool> renamed = target ? detail::replaceByRenaming(target.get(), old, bytes) : std::nullopt;
    if (renamed ? *renamed : detail::overwrite(file.get(), old.st_size, bytes) && file.close()) {
        return ReplaceResult::Done;
    }
    if (isNew && old.st_size == 0 && target) {
        detail::discard(target.get());
    }
    return ReplaceResult::WriteFailed;
}

} // namespace platform
