#include "wk_sys.h"

#include "LogCapture.h"
#include "Sandbox.h"

#include <csignal>
#include <sys/time.h>

namespace {

using Sys = test::Sandboxed;
using SysAsRoot = test::Sandboxed;

TEST_F(Sys, DescribesTheSystem) {
    wk_osinfo info{};
    ASSERT_EQ(wk_get_osinfo(&info), 0);
    EXPECT_EQ(std::string(info.name) + "|" + info.version + "\n",
              test::shell(R"(. /etc/os-release; echo "$NAME|$VERSION_ID")"));

    const std::string machine = test::shell("uname -m");
    EXPECT_EQ(wk_is_os_x64(), machine == "x86_64\n");
    EXPECT_EQ(wk_is_os_arm64(), machine == "aarch64\n");
    EXPECT_EQ(wk_is_os_64bit(), wk_is_os_x64() || wk_is_os_arm64());
}

TEST_F(Sys, NamesTheUser) {
    const test::LogCapture log;
    char name[16];
    EXPECT_EQ(wk_get_username(name, sizeof name), 0);
    EXPECT_STREQ(name, "tester");
    EXPECT_EQ(wk_is_root(), -1);

    EXPECT_EQ(wk_get_username(name, 0), -1);
    EXPECT_EQ(wk_get_username(name, 1), -1);
    EXPECT_THAT(log.records(), testing::ElementsAre("error wk_get_username: invalid input",
                                                    "error wk_get_username: wk_strlcpyA failed"));
}

TEST_F(SysAsRoot, KnowsRoot) {
    EXPECT_EQ(wk_is_root(), 0);
}

TEST_F(Sys, FormatsLocalTimes) {
    setenv("TZ", "EET-2", 1);
    EXPECT_STREQ(wk_strftime(-1, "%F %T"), "1970-01-01 01:59:59");
    EXPECT_EQ(wk_strftime(0, std::string(128, 'x').c_str()), nullptr);
    EXPECT_STREQ(wk_ctime(1'000'000'000), "Sun Sep  9 03:46:40 2001");
    EXPECT_STREQ(wk_ctime(-30'625'819'200), "Thu Jul  4 14:00:00 999") << "a year of three digits";
    EXPECT_STREQ(wk_ctime(INT64_MAX), "");
}

TEST_F(Sys, SleepsThroughSignals) {
    EXPECT_EQ(wk_sleep(0), -1);
    EXPECT_EQ(wk_sleep_ms(-5), -1);

    std::signal(SIGALRM, [](int) {});
    const itimerval soon{.it_interval = {}, .it_value = {.tv_sec = 0, .tv_usec = 100'000}};
    const auto start = std::chrono::steady_clock::now();
    setitimer(ITIMER_REAL, &soon, nullptr);
    EXPECT_EQ(wk_sleep(1), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

} // namespace
