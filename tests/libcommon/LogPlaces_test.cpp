// The records that helpers of the posture runtime write for an operation name a line inside it.
#include "ConfigData.h"
#include "LogCapture.h"
#include "MiscUtils.h"
#include "Sandbox.h"
#include "socket.h"
#include "wk_directory.h"
#include "wk_file.h"

#include <functional>

namespace {

using testing::Contains;
using testing::Each;
using testing::Field;

class LogPlaces : public test::Sandboxed {
protected:
    // The nested folders serve the searches below: "a/b/c" lies deeper than a depth limit of 0
    // allows, and "a" is a folder where the file helpers expect a file.
    void prepare() override { test::shell("mkdir -p a/b/c"); }
};

TEST_F(LogPlaces, HelpersNameTheLineOfTheOperationThatCalledThem) {
    std::string path;
    // Pairs the function that a record should name with a call that makes it fail. In two rows
    // that is not the function called, but one that works on its behalf.
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"wk_file_readonly", [] { wk_file_readonly("a"); }},
        {"wk_file_remove_readonly_attrib", [] { wk_file_remove_readonly_attrib("a"); }},
        {"socket_get_local_port", [] { socket_get_local_port(nullptr, nullptr); }},
        {"socket_get_peer_process_info", [] { socket_get_peer_process_info(nullptr, nullptr, nullptr); }},
        {"wk_directory_do_dirs_match", [] { wk_directory_is_sub_dir("a/b/c", "a", 0, 9); }},
        {"wk_directory_do_dirs_match", [] { wk_directory_is_sub_dir("a", "none", 9, 9); }},
        {"GetPluginRelativePath", [&] { GetPluginRelativePath("missing", path); }},
        {"loadXMLCfgFile", [] { ConfigData().loadXMLCfgFile(); }},
    };
    for (const auto& [operation, fail] : failures) {
        // A new capture for each call keeps the records of one failure from satisfying the check
        // of another.
        test::LogCapture log;
        fail();
        const std::vector<test::LogPlace> places = log.places();
        EXPECT_THAT(places, Each(test::LiesInItsFunction()));
        // Each also accepts an empty list, so this check is what proves that a record was written.
        EXPECT_THAT(places, Contains(Field(&test::LogPlace::function, std::string(operation))));
    }
}

} // namespace
