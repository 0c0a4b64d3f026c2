// Finds, reads and keeps the catalog of each domain.
#include "MsgEngine.h"

#include "NeverDestroyed.h"
#include "SafeStrings.h"
#include "UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <forward_list>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using std::string_view;

constexpr char kInitialDomain[] = "messages";
constexpr off_t kLargestCatalog = 1024 * 1024;
constexpr const char* kCategoryNames[] = {"LC_COLLATE", "LC_CTYPE", "LC_MONETARY",
                                          "LC_NUMERIC", "LC_TIME",  "LC_MESSAGES"};

/// The latest successful load. Asking for the same again does not touch the file system.
struct Memo {
    const MsgDomainBinding* binding = nullptr;
    int category = 0;
    char locale[kMsgTextSize] = "";
};

NeverDestroyed<std::forward_list<MsgDomainBinding>> g_bindings;
char g_currentDomain[kMsgTextSize] = "messages";
/// The list that `msgLoadCatalog` searches.
char g_locales[kMsgTextSize];
Memo g_memo;

bool fits(const char* text) {
    return text && safe_strnlenA(text, kMsgTextSize) < kMsgTextSize;
}

bool hasSlash(string_view text) {
    return text.find('/') != string_view::npos;
}

/// Takes the next entry off a locale list; empty when there is none.
std::string takeLocale(string_view& list) {
    list.remove_prefix(std::min(list.find_first_not_of(':'), list.size()));
    std::string locale{list.substr(0, list.find(':'))};
    list.remove_prefix(locale.size());
    return locale;
}

MsgDomainBinding* findBinding(string_view domain) {
    const auto found = std::ranges::find(*g_bindings, domain, &MsgDomainBinding::domain);
    return found == g_bindings->end() ? nullptr : &*found;
}

bool holdsCatalog(const MsgDomainBinding& binding) {
    return binding.handle && !binding.handle->outdated;
}

bool isRegularFile(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

/// The first `size` bytes of the file at most: fewer when it has been cut short since it was examined.
std::optional<std::vector<char>> readAtMost(int file, size_t size) {
    std::vector<char> bytes(size);
    size_t length = 0;
    while (length < size) {
        const ssize_t got = read(file, &bytes[length], size - length);
        if (got == 0) {
            break;
        }
        if (got < 0 && errno != EINTR) {
            return std::nullopt;
        }
        length += got > 0 ? static_cast<size_t>(got) : 0;
    }
    bytes.resize(length);
    return bytes;
}

std::optional<MsgMoHandle> readCatalog(const char* path) {
    // Should the file have become a pipe since it was examined, opening it must not wait.
    const UniqueFd file{open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat status {};
    if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kLargestCatalog) {
        return std::nullopt;
    }
    // Read, not mapped: a file that is rewritten in place would take the pages away from under a mapping.
    auto bytes = readAtMost(file.get(), static_cast<size_t>(status.st_size));
    auto catalog = bytes ? MoCatalog::parse({bytes->data(), bytes->size()}) : std::nullopt;
    if (!catalog) {
        return std::nullopt;
    }
    return MsgMoHandle{.bytes = std::move(*bytes), .catalog = std::move(*catalog)};
}

/// Whether the binding has a catalog for `locales`, after loading one if need be.
bool selectCatalog(MsgDomainBinding& binding, int category, const char* locales) {
    if (g_memo.binding == &binding && g_memo.category == category && string_view(g_memo.locale) == locales &&
        holdsCatalog(binding)) {
        return true;
    }
    const auto load = [&](const char* list) {
        char path[kMsgTextSize];
        safe_strlcpyA(g_locales, list, sizeof g_locales);
        return msgLoadCatalog(path, binding.directory.c_str(), kCategoryNames[category - kMsgCollate],
                              binding.domain.c_str(), binding) != nullptr;
    };
    string_view rest = locales;
    std::string first = takeLocale(rest);
    if (!load(locales)) {
        const size_t dash = first.find('-');
        if (dash == std::string::npos || !load(first.erase(dash).c_str())) {
            return false;
        }
    }
    g_memo.binding = &binding;
    g_memo.category = category;
    safe_strlcpyA(g_memo.locale, first.c_str(), sizeof g_memo.locale);
    return true;
}

} // namespace

const char* msgTextDomain(const char* name) {
    if (name && name != g_currentDomain) {
        safe_strlcpyA(g_currentDomain, *name ? name : kInitialDomain, sizeof g_currentDomain);
    }
    return g_currentDomain;
}

const char* msgBindTextDomain(const char* domain, const char* directory) {
    if (!fits(domain) || *domain == '\0' || !fits(directory) || *directory != '/') {
        return nullptr;
    }
    MsgDomainBinding* binding = findBinding(domain);
    if (!binding) {
        binding = &g_bindings->emplace_front();
        binding->domain = domain;
    }
    binding->directory = directory;
    if (binding->handle) {
        binding->handle->outdated = true;
    }
    return domain;
}

void msgUnmapDomain(const char* domain) {
    if (MsgDomainBinding* binding = domain ? findBinding(domain) : nullptr) {
        msgUnmapCatalog(*binding);
    }
}

void msgUnbindAll() {
    g_memo.binding = nullptr;
    g_bindings->clear();
}

const char* msgCurrentCharset() {
    const MsgDomainBinding* binding = findBinding(g_currentDomain);
    return binding && binding->handle ? binding->handle->catalog.charset().c_str() : "";
}

const char* msgTranslate(const char* domain, const char* id, const char* pluralId, unsigned long count, int category,
                         const char* locales) {
    const char* text = msgNGetText(id, pluralId, count);
    if (!text || category < kMsgCollate || category > kMsgMessages || !fits(locales)) {
        return text;
    }
    MsgDomainBinding* binding = findBinding(domain ? domain : g_currentDomain);
    if (!binding || !selectCatalog(*binding, category, locales)) {
        return text;
    }
    const char* translation = msgFindTranslation(text, *binding);
    return translation ? translation : text;
}

const char* msgTranslateMessages(const char* id, const char* locales) {
    return msgTranslate(nullptr, id, nullptr, 1, kMsgMessages, locales);
}

char* msgLoadCatalog(char (&path)[kMsgTextSize], const char* directory, const char* categoryName, const char* domain,
                     MsgDomainBinding& binding) {
    string_view rest = g_locales;
    while (true) {
        const std::string locale = takeLocale(rest);
        if (locale.empty() || locale == "C" || locale == "POSIX") {
            return nullptr;
        }
        if (hasSlash(locale) || hasSlash(categoryName) || hasSlash(domain)) {
            continue;
        }
        safe_snprintfA(path, sizeof path, "%s/%s/%s/%s.mo", directory, locale.c_str(), categoryName, domain);
        if (!isRegularFile(path)) {
            continue;
        }
        if (!holdsCatalog(binding)) {
            binding.handle = readCatalog(path);
        }
        if (binding.handle) {
            return path;
        }
    }
}

const char* msgFindTranslation(const char* key, const MsgDomainBinding& binding) {
    return binding.handle ? binding.handle->catalog.find(key) : nullptr;
}

void msgUnmapCatalog(MsgDomainBinding& binding) {
    binding.handle.reset();
}

void msgToLower(char* text) {
    for (; *text != '\0'; ++text) {
        if (*text >= 'A' && *text <= 'Z') {
            *text += 'a' - 'A';
        }
    }
}
