// Packs files, or a folder tree, into a zip archive.
#include "zipFile.h"

#include "Owner.h"
#include "Posix.h"
#include "ReplaceFile.h"
#include "SourceFile.h"
#include "UniqueFd.h"
#include "ZipCipher.h"
#include "wk_directory.h"
#include "wk_file.h"
#include "wk_log.h"

#include <minizip/zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace {

constexpr size_t kChunkSize = 2048;
constexpr size_t kMaxNameLength = 0xFFFF;
constexpr off_t kZip64Size = 0xFFFFFFFF;
constexpr int kRawDeflateWindow = -MAX_WBITS;
constexpr int kMemoryLevel = 8;
constexpr uLong kEncryptedFlag = 1;

// The span of a zip entry's date. An earlier date would wrap round into the future, and a later one would turn into
// month 15 and hour 31.

/// 1980-01-01 00:00:00.
constexpr tm kEarliestDate = [] {
    tm date{};
    date.tm_year = 80;
    date.tm_mday = 1;
    return date;
}();

/// 2107-12-31 23:59:58: the format counts seconds in twos.
constexpr tm kLatestDate = [] {
    tm date{};
    date.tm_year = 207;
    date.tm_mon = 11;
    date.tm_mday = 31;
    date.tm_hour = 23;
    date.tm_min = 59;
    date.tm_sec = 58;
    return date;
}();

using Chunk = std::array<unsigned char, kChunkSize>;
using Bytes = std::span<unsigned char>;

zip_fileinfo entryInfo(const std::string& path) {
    const time_t modified = path == "-" ? 0 : std::max<time_t>(wk_file_get_mod_time(path.c_str()), 0);
    tm date{};
    // Only a time too far ahead for the year to be a number has no local time.
    if (!localtime_r(&modified, &date) || date.tm_year > kLatestDate.tm_year) {
        date = kLatestDate;
    } else if (date.tm_year < kEarliestDate.tm_year) {
        date = kEarliestDate;
    }
    zip_fileinfo info{};
    info.tmz_date.tm_sec = date.tm_sec;
    info.tmz_date.tm_min = date.tm_min;
    info.tmz_date.tm_hour = date.tm_hour;
    info.tmz_date.tm_mday = date.tm_mday;
    info.tmz_date.tm_mon = date.tm_mon;
    info.tmz_date.tm_year = date.tm_year;
    return info;
}

/// A file to be archived, opened as a copy's source is: a pipe, a device or what the kernel makes up is never opened.
class Input {
public:
    explicit Input(const std::string& path) : m_file(platform::openSourceFile(path.c_str(), m_status)) {}

    bool isOpen() const { return static_cast<bool>(m_file); }
    /// What was opened.
    const struct stat& status() const { return m_status; }
    bool isLarge() const { return isOpen() && m_status.st_size >= kZip64Size; }
    bool hasContent() const {
        unsigned char byte = 0;
        return isOpen() && pread(m_file.get(), &byte, 1, 0) == 1;
    }
    bool failed() const { return !m_file || m_failed; }

    /// Empty at the end. Valid until the next call.
    Bytes read() {
        ssize_t count = 0;
        do {
            count = failed() ? 0 : ::read(m_file.get(), m_chunk.data(), m_chunk.size());
        } while (count < 0 && errno == EINTR);
        m_failed |= count < 0;
        return Bytes{m_chunk}.first(count > 0 ? static_cast<size_t>(count) : 0);
    }

    /// The CRC-32 of the whole file, which is then read again from its start.
    std::optional<uint32_t> checksum() {
        uLong crc = 0;
        for (Bytes chunk = read(); !chunk.empty(); chunk = read()) {
            crc = crc32_z(crc, chunk.data(), chunk.size());
        }
        if (failed() || lseek(m_file.get(), 0, SEEK_SET) != 0) {
            return std::nullopt;
        }
        return static_cast<uint32_t>(crc);
    }

private:
    struct stat m_status {};
    UniqueFd m_file;
    bool m_failed = false;
    Chunk m_chunk{};
};

/// Whether `path` names the opened file as `wk_crc32_file` would take it: not through a link, and by its only name.
bool isOnlyNameOf(const std::string& path, const struct stat& opened) {
    struct stat named {};
    return lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) && named.st_nlink <= 1 &&
           wk_file_inodes_match(&named, &opened) == WK_SUCCESS;
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

/// Where the archive is written, before it takes the old one's place. The old file is opened first, without waiting
/// for a reader, since the path may name a FIFO; what is not a regular file is refused.
///
/// The archive goes to a draft beside the old file, which takes the old file's name only once the archive is whole.
/// Where there can be no draft, the folder not ours to change or the owner not ours to give, the old file is all there
/// is. How large the archive grows is known only at its end, so it is spooled to an unnamed file until then and copied
/// over the old one, after a look at the file size limit, the part beyond the old end first. A file that was made here
/// goes again unless it took the archive.
class Destination {
public:
    explicit Destination(const std::string& path)
        : m_isNew(access(path.c_str(), F_OK) != 0),
          m_old(platform::openWithoutWaiting(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, DEFFILEMODE)),
          m_target(m_old ? realpath(path.c_str(), nullptr) : nullptr) {
        if (!m_old || fstat(m_old.get(), &m_status) != 0 || !S_ISREG(m_status.st_mode) || !m_target) {
            m_old = UniqueFd{};
            return;
        }
        if (m_draft.emplace(m_target.get(), m_status); !*m_draft) {
            m_draft.reset();
            char spool[] = "/tmp/archive.XXXXXX";
            m_spool = UniqueFd{mkostemp(spool, O_CLOEXEC)};
            if (m_spool) {
                unlink(spool);
            }
        }
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination() {
        if (!m_placed && m_isNew && m_target) {
            unlink(m_target.get());
        }
    }

    /// Where minizip writes; negative when the archive cannot be created.
    int fd() const { return !m_old ? -1 : m_draft ? m_draft->fd() : m_spool ? m_spool.get() : -1; }
    /// The old file, or the empty one made in its place.
    const struct stat& old() const { return m_status; }

    /// Puts the whole archive in the old file's place. False when it cannot, and the old file is then as it was.
    bool place() {
        if (!m_draft) {
            m_placed = overwriteOld(m_spool.get()) && m_old.close();
            return m_placed;
        }
        // A file that something is mounted on cannot be renamed over, and is overwritten as where there is no draft.
        const UniqueFd draft{dup(m_draft->fd())};
        m_placed = draft && m_draft->finish() && (m_draft->rename() || (overwriteOld(draft.get()) && m_old.close()));
        return m_placed;
    }

private:
    /// Copies the whole archive in `from` over the old file.
    bool overwriteOld(int from) {
        struct stat old {};
        const off_t size = lseek(from, 0, SEEK_END);
        return fstat(m_old.get(), &old) == 0 && size >= 0 &&
               platform::overwriteInPlace(m_old.get(), old.st_size, static_cast<uintmax_t>(size),
                                          [&](off_t offset, off_t count) { return copy(from, offset, count); });
    }

    /// Copies `count` bytes from `offset` of `from` to the old file's offset.
    bool copy(int from, off_t offset, off_t count) {
        constexpr size_t kBlockSize = 64 * 1024;
        std::array<char, kBlockSize> buffer{};
        while (count > 0) {
            const ssize_t size = pread(from, buffer.data(), std::min<size_t>(count, buffer.size()), offset);
            if (size < 0 && errno == EINTR) {
                continue;
            }
            if (size <= 0 || !platform::writeAll(m_old.get(), {buffer.data(), static_cast<size_t>(size)})) {
                return false;
            }
            offset += size;
            count -= size;
        }
        return true;
    }

    bool m_isNew;
    UniqueFd m_old;
    /// The old file's real name, so that links to it stay.
    Malloced<char> m_target;
    struct stat m_status {};
    std::optional<platform::Draft> m_draft;
    UniqueFd m_spool;
    bool m_placed = false;
};

/// The archive file, which minizip reaches through calls of our own: it would open it for child processes to inherit,
/// it leaks or overlooks things after a short write, and its `fwrite` would raise SIGXFSZ at the file size limit. A
/// failed write is remembered instead, and nothing is written after it, which would land behind a gap.
struct Output {
    int file;
    bool failed = false;
};

Output& file(void* stream) {
    return *static_cast<Output*>(stream);
}

zipFile startArchive(Output& output) {
    zlib_filefunc64_def calls{};
    calls.opaque = &output;
    calls.zopen64_file = [](void* opaque, const void*, int) { return opaque; };
    calls.zread_file = [](void*, void* stream, void* bytes, uLong size) -> uLong {
        const ssize_t count = read(file(stream).file, bytes, size);
        return count > 0 ? static_cast<uLong>(count) : 0;
    };
    calls.zwrite_file = [](void*, void* stream, const void* bytes, uLong size) {
        Output& archive = file(stream);
        archive.failed = archive.failed || !platform::writeAll(archive.file, {static_cast<const char*>(bytes), size});
        return size;
    };
    calls.ztell64_file = [](void*, void* stream) -> ZPOS64_T {
        const off_t position = lseek(file(stream).file, 0, SEEK_CUR);
        return position >= 0 ? static_cast<ZPOS64_T>(position) : static_cast<ZPOS64_T>(-1);
    };
    calls.zseek64_file = [](void*, void* stream, ZPOS64_T offset, int origin) -> long {
        const int whence = origin == ZLIB_FILEFUNC_SEEK_SET   ? SEEK_SET
                           : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                              : SEEK_CUR;
        return lseek(file(stream).file, static_cast<off_t>(offset), whence) >= 0 ? 0 : -1;
    };
    calls.zclose_file = [](void*, void*) { return 0; };
    calls.zerror_file = [](void*, void* stream) { return file(stream).failed ? 1 : 0; };
    return zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &calls);
}

void endArchive(zipFile zip) {
    zipClose(zip, nullptr);
}

class Archive {
public:
    explicit Archive(const std::string& path)
        : m_destination(path),
          m_output{m_destination.fd()},
          m_zip(m_output.file >= 0 ? startArchive(m_output) : nullptr) {}
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool isWritable() const { return m_zip && !m_output.failed; }

    /// False unless the entry holds the whole file. A file that cannot be opened is left out, but for a folder,
    /// which stays as an empty entry to show that its files are missing.
    bool add(const std::string& path, const std::string& name, const std::string& password) {
        if (name.empty() || name.size() > kMaxNameLength) {
            return false;
        }
        Input input{path};
        if (input.isOpen() && isArchiveItself(input.status())) {
            return true;
        }
        std::optional<uint32_t> crc;
        if (!password.empty()) {
            crc = input.isOpen() && isOnlyNameOf(path, input.status()) ? input.checksum() : std::nullopt;
            if (!crc) {
                WK_LOG_AS("create_zipfile_func", WK_LEVEL_ERROR, "Checksum computation failed for file: %s",
                          path.c_str());
                return false;
            }
        }
        if (!input.isOpen()) {
            if (isFolder(path) && startEntry(path, name, Form::Plain, /*large=*/false)) {
                zipCloseFileInZip(m_zip.get());
            }
            return false;
        }
        const Form form = crc && input.hasContent() ? Form::Encrypted : Form::Plain;
        if (!startEntry(path, name, form, input.isLarge())) {
            return false;
        }
        const bool stored = form == Form::Encrypted ? storeEncrypted(input, password, *crc) : storePlain(input);
        return stored && !input.failed();
    }

    bool close() {
        return isWritable() && zipClose(m_zip.release(), nullptr) == ZIP_OK && !m_output.failed &&
               m_destination.place();
    }

private:
    enum class Form { Plain, Encrypted };

    /// As when an archive is made anew inside the folder that it packs. Reading it might never end, and the old one
    /// is about to go.
    bool isArchiveItself(const struct stat& input) const {
        struct stat archive {};
        return wk_file_inodes_match(&input, &m_destination.old()) == WK_SUCCESS ||
               (fstat(m_output.file, &archive) == 0 && wk_file_inodes_match(&input, &archive) == WK_SUCCESS);
    }

    /// An encrypted entry is opened raw: we deflate and encipher it ourselves.
    bool startEntry(const std::string& path, const std::string& name, Form form, bool large) {
        const zip_fileinfo info = entryInfo(path);
        const bool raw = form == Form::Encrypted;
        return zipOpenNewFileInZip4_64(m_zip.get(), name.c_str(), &info, /*extrafield_local=*/nullptr, 0,
                                       /*extrafield_global=*/nullptr, 0, /*comment=*/nullptr, Z_DEFLATED,
                                       Z_BEST_COMPRESSION, raw, kRawDeflateWindow, kMemoryLevel, Z_DEFAULT_STRATEGY,
                                       /*password=*/nullptr, /*crcForCrypting=*/0, /*versionMadeBy=*/0,
                                       raw ? kEncryptedFlag : 0, large) == ZIP_OK;
    }

    bool write(std::span<const unsigned char> bytes) {
        return zipWriteInFileInZip(m_zip.get(), bytes.data(), bytes.size()) == ZIP_OK && isWritable();
    }

    bool storePlain(Input& input) {
        Bytes chunk = input.read();
        while (!chunk.empty() && write(chunk)) {
            chunk = input.read();
        }
        return zipCloseFileInZip(m_zip.get()) == ZIP_OK && chunk.empty();
    }

    bool storeEncrypted(Input& input, const std::string& password, uint32_t expectedCrc) {
        z_stream deflater{};
        const ScopeExit end{[&] { deflateEnd(&deflater); }};
        ZipCipher cipher{password};
        const auto header = cipher.start(expectedCrc);
        bool written = header && write(*header) &&
                       deflateInit2(&deflater, Z_BEST_COMPRESSION, Z_DEFLATED, kRawDeflateWindow, kMemoryLevel,
                                    Z_DEFAULT_STRATEGY) == Z_OK;
        uLong crc = 0;
        for (bool more = true; written && more;) {
            const Bytes chunk = input.read();
            more = !chunk.empty();
            crc = crc32_z(crc, chunk.data(), chunk.size());
            written = writeEncrypted(deflater, cipher, chunk);
        }
        // A file that changed since its checksum was taken no longer fits the header, and readers will refuse it.
        return zipCloseFileInZipRaw64(m_zip.get(), deflater.total_in, crc) == ZIP_OK && written && crc == expectedCrc;
    }

    /// An empty `chunk` ends the deflated stream.
    bool writeEncrypted(z_stream& deflater, ZipCipher& cipher, Bytes chunk) {
        deflater.next_in = chunk.data();
        deflater.avail_in = chunk.size();
        do {
            Chunk buffer;
            deflater.next_out = buffer.data();
            deflater.avail_out = buffer.size();
            deflate(&deflater, chunk.empty() ? Z_FINISH : Z_NO_FLUSH);
            const Bytes deflated = Bytes{buffer}.first(buffer.size() - deflater.avail_out);
            cipher.encipher(deflated);
            if (!write(deflated)) {
                return false;
            }
        } while (deflater.avail_out == 0);
        return true;
    }

    /// Before the archive, which writes to it until it is closed.
    Destination m_destination;
    Output m_output;
    Owner<void, endArchive> m_zip;
};

/// An empty path stays empty, or it would name the root folder.
std::string withFinalSlash(const std::string& folder) {
    return folder.empty() || folder.ends_with('/') ? folder : folder + '/';
}

} // namespace

int create_zipfile_func(const std::vector<std::string>& files, const std::string& zipPath,
                        const std::vector<std::string>& names, const std::string& password) {
    Archive archive{zipPath};
    bool complete = names.size() >= files.size();
    for (size_t i = 0; i < std::min(files.size(), names.size()) && archive.isWritable(); ++i) {
        complete &= archive.add(files[i], names[i], password);
    }
    return archive.close() && complete ? kZipComplete : kZipIncomplete;
}

int create_zipfile_func(const std::vector<std::string>& files, const std::string& zipPath) {
    return create_zipfile_func(files, zipPath, files, "");
}

int zipFolder(const std::string& folder, const std::string& zipPath, const std::string& password) {
    std::vector<std::string> files;
    listFilesRecursive(files, folder);
    const size_t prefixLength = withFinalSlash(folder).size();
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const std::string& file : files) {
        names.push_back(file.substr(prefixLength));
    }
    return create_zipfile_func(files, zipPath, names, password);
}

void listFilesRecursive(std::vector<std::string>& out, const std::string& folder) {
    // The paths still to be looked at, the next one last. Recursion could exhaust the stack.
    std::vector<std::string> pending;
    const auto enter = [&](const std::string& path) {
        const auto names = wk_directory_list(path);
        if (!names) {
            out.push_back(path);
            return;
        }
        std::transform(names->rbegin(), names->rend(), std::back_inserter(pending),
                       [&](const std::string& name) { return path + name; });
    };
    for (enter(withFinalSlash(folder)); !pending.empty();) {
        std::string path = std::move(pending.back());
        pending.pop_back();
        struct stat status {};
        const bool examined = lstat(path.c_str(), &status) == 0;
        if (examined && S_ISDIR(status.st_mode)) {
            enter(path + '/');
        } else if (examined ? S_ISREG(status.st_mode) : errno != ENOENT) {
            out.push_back(std::move(path));
        }
    }
}

bool isLargeFile(const std::string& path) {
    return Input{path}.isLarge();
}
