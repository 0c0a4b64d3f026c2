// The engine under MsgCatalog. It binds domains (catalog names) to directories and translates through the files
//
//     <directory>/<locale>/<category>/<domain>.mo
//
// It has nothing to do with the C library's message catalogs, which remain the host's. It converts no character sets,
// logs nothing and reports no errors: whatever fails, the text comes back untranslated.
//
// Its state is the process's and has no lock. [MsgCatalog::sm_bigGettextLock held]
#pragma once

#include "MoCatalog.h"

#include <cstddef>
#include <optional>
#include <vector>

/// The size of the buffers for names, directories, locale lists and paths.
constexpr size_t kMsgTextSize = 1024;

/// The numbers are those of macOS on every system, so the LC_ macros must not be passed in their place.
enum MsgCategory : int { kMsgCollate = 1, kMsgCtype, kMsgMonetary, kMsgNumeric, kMsgTime, kMsgMessages };

/// A catalog file, read into memory.
struct MsgMoHandle {
    /// What `catalog` points into. Moving the handle leaves them in place.
    std::vector<char> bytes;
    MoCatalog catalog;
    /// The domain was bound anew. The catalog answers no more, but stays until the next load.
    bool outdated = false;
};

struct MsgDomainBinding {
    std::string domain;
    std::string directory;
    std::optional<MsgMoHandle> handle;
};

// Domains

/// Sets the current domain, "messages" for an empty name and unchanged for null. Returns the current domain.
const char* msgTextDomain(const char* name);
/// Returns `domain`; null, with nothing changed, for an empty domain, a relative directory or a text that is too long.
const char* msgBindTextDomain(const char* domain, const char* directory);
/// Releases the domain's catalog, so that the next lookup searches for a file again.
void msgUnmapDomain(const char* domain);
/// Forgets every binding and gives back all memory.
void msgUnbindAll();
/// What the current domain's catalog declares; empty without one.
const char* msgCurrentCharset();

// Lookups

/// Translates `id` when `count` is 1, else `pluralId`. A null `domain` is the current one.
///
/// `locales` is a list such as "fr-ca:de", which "C" or "POSIX" ends. When no entry has a file, the language of the
/// first is tried ("fr"). A loaded catalog answers for every locale that has a file, until it is released or outdated.
///
/// The result is the caller's own text, or lies in the catalog and must be copied before the next call.
const char* msgTranslate(const char* domain, const char* id, const char* pluralId, unsigned long count, int category,
                         const char* locales);
const char* msgTranslateMessages(const char* id, const char* locales);

// The steps of a lookup

/// Gives `binding` a catalog for the locale list of the lookup in progress. Returns `path`, which names the file, or
/// null.
char* msgLoadCatalog(char (&path)[kMsgTextSize], const char* directory, const char* categoryName, const char* domain,
                     MsgDomainBinding& binding);
/// Null when the binding has no catalog, or the catalog no such key.
const char* msgFindTranslation(const char* key, const MsgDomainBinding& binding);
void msgUnmapCatalog(MsgDomainBinding& binding);

/// Changes the letters A to Z alone.
void msgToLower(char* text);

// Entry points that name no locale, and so translate nothing

inline const char* msgGetText(const char* id) {
    return id;
}
inline const char* msgDGetText(const char* /*domain*/, const char* id) {
    return id;
}
inline const char* msgDCGetText(const char* /*domain*/, const char* id, int /*category*/) {
    return id;
}
inline const char* msgNGetText(const char* id, const char* pluralId, unsigned long count) {
    return count == 1 ? id : pluralId;
}
inline const char* msgDNGetText(const char* /*domain*/, const char* id, const char* pluralId, unsigned long count) {
    return msgNGetText(id, pluralId, count);
}
inline const char* msgBindTextDomainCodeset(const char* /*domain*/, const char* /*codeset*/) {
    return nullptr;
}
