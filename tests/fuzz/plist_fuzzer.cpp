// A property-list file, read, written and read again.
#include "Fuzzing.h"

#include "CFRef.h"
#include "CoreFoundationUtils.h"
#include "ReadFile.h"

namespace {

// In the working folder, which is the fuzzer's own. A name relative to it is the same in every clone.
constexpr char kFile[] = "./list.plist";

CFRef<CFDictionaryRef> readList() {
    CFDictionaryRef list = nullptr;
    CoreFoundationUtils::ParseFileToDict(kFile, list);
    return CFRef<CFDictionaryRef>{list};
}

/// The new text of the file; nothing when the list cannot be written.
std::optional<std::string> writeList(const CFRef<CFDictionaryRef>& list) {
    return CoreFoundationUtils::WriteDictionaryToFile(kFile, list.get()) == 0 ? platform::readRegularFile(kFile)
                                                                              : std::nullopt;
}

} // namespace

void fuzz::run(std::string_view input) {
    writeFile(kFile, input);
    const auto list = readList();
    if (const auto written = list ? writeList(list) : std::nullopt) {
        const auto again = readList();
        require(again && writeList(again) == written, "a list that was written reads back the same");
    }
}
