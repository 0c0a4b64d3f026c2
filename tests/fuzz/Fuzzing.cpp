// The entry points of libFuzzer, and the surroundings in which every fuzzer runs.
#include "Fuzzing.h"

#include "AppLog.h"
#include "CStoragePath.h"
#include "wk_log.h"

#include <cstring>
#include <fstream>

namespace {

/// With a back end, the suite's log formats its records.
class DiscardingLogger final : public ILogger {
    uint32_t Log(Logging::Severity, const char*, const char*, Logging::MessageID, Logging::DebugImportance) override {
        return 0;
    }
};

void checkRecord(uint32_t level, const char* text) {
    fuzz::require(level != WK_LEVEL_ERROR || !std::strstr(text, "Unexpected exception"), "bad input never throws");
}

} // namespace

void fuzz::require(bool kept, const char* promise) {
    if (!kept) {
        std::fprintf(stderr, "ERROR: broken promise: %s\n", promise);
        std::abort();
    }
}

void fuzz::watchLog() {
    require(wk_log_configure(WK_LEVEL_OFF, WK_LEVEL_OFF, WK_LEVEL_ALL, nullptr, checkRecord, "fuzzer") != WK_FAILURE,
            "the log can be set up");
}

void fuzz::writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    require(!(std::ofstream(path, std::ios::binary) << bytes << std::flush).fail(), "the file can be written");
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Outside the sandbox a fuzzer would overwrite the files of a real installation, and talk to its agent.
    if (!getenv("VEXA_TEST_SANDBOX")) {
        const char* reason = getenv("VEXA_TEST_NO_SANDBOX_REASON");
        std::fprintf(stderr, "No sandbox: %s\n", reason ? reason : "start this program through tests/fuzz/run");
        std::exit(EXIT_FAILURE);
    }
    // No browser can be found now. The suite's own tools lie under /opt, which the sandbox has emptied.
    setenv("PATH", "", /*overwrite=*/1);

    long result = 0;
    static const CAppLog appLog{result, "fuzzer", new DiscardingLogger};
    CStoragePath* paths = nullptr;
    CStoragePath::CreateSingletonInstance(paths);
    fuzz::watchLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run({reinterpret_cast<const char*>(data), size});
    return 0;
}
