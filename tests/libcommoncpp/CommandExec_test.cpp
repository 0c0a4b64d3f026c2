#include "CommandExec.h"

#include "LogCapture.h"
#include "Sandbox.h"

#include <sys/resource.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using CommandExec = test::Sandboxed;
using Lines = std::list<std::string>;

TEST_F(CommandExec, CapturesAllOutputWhateverTheExitStatus) {
    std::string output = "replaced";
    EXPECT_EQ(CCommandExec().Execute("head -c 100000 /dev/zero; exit 3", output), 0);
    EXPECT_EQ(output, std::string(100'000, '\0'));
    EXPECT_EQ(CCommandExec("true").Execute(output), 0);
    EXPECT_EQ(output, "");

    // A host that reaps its children itself is no reason to complain.
    const test::LogCapture log;
    signal(SIGCHLD, SIG_IGN);
    Lines lines{"kept"};
    EXPECT_EQ(CCommandExec("printf 'one\\r\\ntwo' | tr o 0").Execute(lines), 0);
    EXPECT_THAT(lines, ElementsAre("kept", "0ne", "tw0"));
    EXPECT_THAT(log.records(), IsEmpty());
}

TEST_F(CommandExec, FailuresLeaveTheOutputAlone) {
    std::string output = "kept";
    Lines lines;
    EXPECT_EQ(CCommandExec().Execute(nullptr, output), -8);
    EXPECT_EQ(CCommandExec().Execute(nullptr, lines), -8);
    EXPECT_EQ(CCommandExec(nullptr).Execute(output), -11);
    EXPECT_EQ(CCommandExec().Execute(lines), 0);

    CCommandExec command{"echo lost"};
    rlimit usual{};
    getrlimit(RLIMIT_NOFILE, &usual);
    const rlimit noDescriptors{.rlim_cur = 0, .rlim_max = usual.rlim_max};
    setrlimit(RLIMIT_NOFILE, &noDescriptors);
    const int result = command.Execute(output);
    setrlimit(RLIMIT_NOFILE, &usual);

    EXPECT_EQ(result, -3);
    EXPECT_EQ(output, "kept");
    EXPECT_THAT(lines, IsEmpty());
}

TEST(SplitLines, KeepsEmptyLinesAndAnUnfinishedOne) {
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\rdropped\nb\r", {"a", "b"}},
    };
    for (const auto& [text, expected] : cases) {
        Lines lines;
        CCommandExec::SplitLines(text, lines);
        EXPECT_EQ(lines, expected) << text;
    }
}

} // namespace
