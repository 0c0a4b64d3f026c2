// A compiled message catalog: in memory, where a read past its end shows, and then as the installed file.
#include "Fuzzing.h"

#include "MoCatalog.h"
#include "MsgCatalog.h"

namespace {

/// The seeds translate all but the last.
constexpr const char* kKeys[] = {"", "Cancel", "%s of %s", "One file", "Unknown"};

} // namespace

void fuzz::run(std::string_view input) {
    if (const auto catalog = MoCatalog::parse(input)) {
        for (const char* key : kKeys) {
            const char* found = catalog->find(key);
            require(!found || (found >= input.data() && std::string_view(found).end() < input.end()),
                    "a translation lies inside its catalog");
        }
    }

    writeFile("/opt/orvent/brolly/l10n/de/LC_MESSAGES/Pontivo.mo", input);
    MsgCatalog::initCatalog();
    MsgCatalog::initMsgCatalog("de");
    for (const char* key : kKeys) {
        MsgWithArg source{key};
        source.addArgument("first");
        source.addArgument("second");
        std::string message;
        MsgCatalog::getMessage(source, message, /*translate=*/true);
    }
    MsgCatalog::unmap();
}
