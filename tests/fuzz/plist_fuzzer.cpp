// A property-list file, read, written and read again.
#include "Fuzzing.h"

#include "CFRef.h"
#include "CoreFoundationUtils.h"
#include "ReadFile.h"

namespace {

/// A replace makes the path absolute, and its draft's name goes through the heap. Known once the fuzzer has started.
const std::string& listFile() {
    static const std::string path = fuzz::scratchFile("list.plist");
    return path;
}

CFRef<CFDictionaryRef> readList() {
    CFDictionaryRef list = nullptr;
    CoreFoundationUtils::ParseFileToDict(listFile(), list);
    return CFRef<CFDictionaryRef>{list};
}

/// The new text of the file; nothing when the list cannot be written.
std::optional<std::string> writeList(const CFRef<CFDictionaryRef>& list) {
    return CoreFoundationUtils::WriteDictionaryToFile(listFile(), list.get()) == 0
               ? platform::readRegularFile(listFile())
               : std::nullopt;
}

} // namespace

void fuzz::run(std::string_view input) {
    writeFile(listFile(), input);
    const auto list = readList();
    if (const auto written = list ? writeList(list) : std::nullopt) {
        const auto again = readList();
        require(again && writeList(again) == written, "a list that was written reads back the same");
    }
}
