// The entry points of libFuzzer, and the surroundings in which every fuzzer runs.
#include "Fuzzing.h"

#include "AppLog.h"
#include "CStoragePath.h"
#include "LibXml.h"
#include "wk_log.h"

#include <cstring>
#include <fstream>
#include <sys/time.h>

namespace {

/// The folder of the program, as it was started: empty, or ending in a slash.
std::string g_programFolder;
/// The sandbox's empty folder, ending in a slash.
std::string g_scratchFolder;

/// With a back end, the suite's log formats its records.
class DiscardingLogger final : public ILogger {
    uint32_t Log(Logging::Severity, const char*, const char*, Logging::MessageID, Logging::DebugImportance) override {
        return 0;
    }
};

void checkRecord(uint32_t level, const char* text) {
    fuzz::require(level != WK_LEVEL_ERROR || !std::strstr(text, "Unexpected exception"), "bad input never throws");
}

/// With every byte that is neither printable ASCII nor a line end as an escape.
void printVisibly(std::string_view text) {
    for (const char c : text) {
        if ((c >= ' ' && c <= '~') || c == '\n') {
            std::fputc(c, stderr);
        } else {
            std::fprintf(stderr, "\\x%02X", static_cast<unsigned char>(c));
        }
    }
    std::fputc('\n', stderr);
}

} // namespace

void fuzz::require(bool kept, const char* promise) {
    if (!kept) {
        std::fprintf(stderr, "ERROR: broken promise: %s\n", promise);
        std::abort();
    }
}

fuzz::XmlDocument fuzz::requireWellFormed(std::string_view xml) {
    platform::prepareLibXml();
    const platform::XmlContext context{xmlNewParserCtxt()};
    require(context != nullptr, "a parser can be made");
    platform::confine(*context);
    XmlDocument document{xmlCtxtReadMemory(context.get(), xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)};
    if (!document || !context->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        std::fprintf(stderr, "ERROR: broken promise: every notice is well-formed XML\nline %d, column %d: %s",
                     error ? error->line : 0, error ? error->int2 : 0,
                     error && error->message ? error->message : "no reason given\n");
        printVisibly(xml);
        std::abort();
    }
    return document;
}

void fuzz::watchLog() {
    require(wk_log_configure(WK_LEVEL_OFF, WK_LEVEL_OFF, WK_LEVEL_ALL, nullptr, checkRecord, "fuzzer") != WK_FAILURE,
            "the log can be set up");
}

void fuzz::writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    require(!(std::ofstream(path, std::ios::binary) << bytes << std::flush).fail(), "the file can be written");
}

std::string fuzz::madeSeed(std::string_view name) {
    return g_programFolder + "seeds/" + std::string(name);
}

std::string fuzz::scratchFile(std::string_view name) {
    return g_scratchFolder + std::string(name);
}

// The wall clock reaches what a fuzzer learns: the log formats a record's second anew when it has changed, and
// certificates expire. These stand in for the C library's, and for the sanitizers' wrappers of them.
extern "C" std::time_t time(std::time_t* now) noexcept {
    if (now) {
        *now = fuzz::kNow;
    }
    return fuzz::kNow;
}

extern "C" int gettimeofday(timeval* now, void* /*zone*/) noexcept {
    *now = {.tv_sec = fuzz::kNow, .tv_usec = 0};
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv) {
    // Outside the sandbox a fuzzer would overwrite the files of a real installation, and talk to its agent.
    if (!getenv("VEXA_TEST_SANDBOX")) {
        const char* reason = getenv("VEXA_TEST_NO_SANDBOX_REASON");
        std::fprintf(stderr, "No sandbox: %s\n", reason ? reason : "start this program through tests/fuzz/run");
        std::exit(EXIT_FAILURE);
    }
    // No browser can be found now. The suite's own tools lie under /opt, which the sandbox has emptied.
    setenv("PATH", "", /*overwrite=*/1);
    const std::string_view program = (*argv)[0];
    g_programFolder = program.substr(0, program.rfind('/') + 1);
    const char* scratch = getenv("VEXA_TEST_SCRATCH");
    g_scratchFolder = std::string(scratch ? scratch : "/tmp") + "/";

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
