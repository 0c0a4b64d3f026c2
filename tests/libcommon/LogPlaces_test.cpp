// The records that helpers of the runtime write for an operation name a line inside it.
#include "LogCapture.h"
#include "Sandbox.h"
#include "socket.h"
#include "wk_file.h"

#include <functional>

namespace {

using testing::Contains;
using testing::Each;

TEST(LogPlaces, HelpersNameTheLineOfTheOperationThatCalledThem) {
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"wk_file_readonly", [] { wk_file_readonly("a"); }},
        {"wk_file_remove_readonly_attrib", [] { wk_file_remove_readonly_attrib("a"); }},
        {"socket_get_local_port", [] { socket_get_local_port(nullptr, nullptr); }},
        {"socket_get_peer_process_info", [] { socket_get_peer_process_info(nullptr, nullptr, nullptr); }},
    };
    for (const auto& [operation, fail] : failures) {
        test::LogCapture log;
        fail();
        const std::vector<test::LogPlace> places = log.places();
        EXPECT_THAT(places, Each(test::LiesInItsFunction()));
        EXPECT_THAT(places, Contains(testing::Field(&test::LogPlace::function, std::string(operation))));
    }
}

} // namespace
