// Reading /proc.
#include "ProcFs.h"

#include "Owner.h"

#include <charconv>
#include <climits>
#include <dirent.h>
#include <unistd.h>

namespace platform::procfs {

// Builds paths under /proc, reads links and numbered entries there, and cuts text into fields and
// numbers. No state is kept between calls: a path from pathOf can go straight to readLink or
// listNumbers.
std::string pathOf(int pid, std::string_view entry) {
    return "/proc/" + std::to_string(pid).append("/").append(entry);
}

std::optional<std::string> readLink(const std::string& path) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length < 0) {
        return std::nullopt;
    }
    // readlink writes no NUL, so the returned length must bound the string.
    return std::string(target, static_cast<size_t>(length));
}

std::optional<std::vector<int>> listNumbers(const std::string& folder) {
    const Owner<DIR, closedir> entries{opendir(folder.c_str())};
    if (!entries) {
        return std::nullopt;
    }
    std::vector<int> numbers;
    while (const dirent* entry = readdir(entries.get())) {
        if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9') {
            numbers.push_back(toNumber(entry->d_name));
        }
    }
    return numbers;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t end = 0;
    for (size_t start = 0; (start = text.find_first_not_of(separator, end)) != std::string_view::npos;) {
        // For the last piece `end` is npos: substr clamps the length, and the next search from
        // npos ends the loop.
        end = text.find(separator, start);
        pieces.push_back(text.substr(start, end - start));
    }
    return pieces;
}

int toNumber(std::string_view text, int base) {
    int number = 0;
    // Without digits, or on overflow, from_chars leaves `number` at 0. "1F90" in base 16 gives
    // 8080.
    std::from_chars(text.data(), text.data() + text.size(), number, base);
    return number;
}

} // namespace platform::procfs
