// The tests' sandbox itself: the script `sandbox` run inside the sandbox that CTest gives this program.
#include "Sandbox.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

using Sandbox = test::Sandboxed;

/// The lines that `command` prints, run by the script for a build in `build`, with the folder `bin` first in the path.
std::vector<std::string> inSandbox(const std::string& bin, const std::string& build, const std::string& command) {
    using test::shellWord;
    const std::string script = VEXA_SOURCE_DIR "/tests/support/sandbox";
    return test::lines(test::shell("PATH=" + shellWord(fs::absolute(bin).string()) + ":$PATH " + shellWord(script) +
                                   " " + shellWord(VEXA_SOURCE_DIR) + " " + shellWord(build) + " sh -c " +
                                   shellWord(command)));
}

TEST(ShellWord, AnyTextReachesTheCommandAsOneWordAsItIs) {
    // What a path may hold that a shell would split, expand or take as the end of a quote.
    for (const char* text : {"", "plain", "it's", "''", "'", "a b", "a\tb\nc", "$HOME", "${HOME}x", "$(echo x)",
                             "`echo x`", "\\", "\"", "\\'", "*", "~", "-n", "a;b|c&d", "#"}) {
        EXPECT_EQ(test::shell("printf '%s|' " + test::shellWord(text)), std::string(text) + "|") << text;
    }
}

TEST_F(Sandbox, EachProgramHasAScratchFolderThatHoldsNothingElse) {
    // A sandbox in a sandbox may not mount a process table of its own, so this stand-in binds the outer one instead.
    const std::string bwrap = test::lines(test::shell("command -v bwrap")).at(0);
    test::writeScript("bin/bwrap", R"(for argument; do
    shift
    if [ "$argument" = --proc ]; then set -- "$@" --ro-bind /proc; else set -- "$@" "$argument"; fi
done
exec )" + test::shellWord(bwrap) + R"( "$@")");

    // A checkout, or its build, may lie in the places that the sandbox makes anew, even where the folder would go,
    // and its path may hold what a shell takes apart. The program starts in the folder.
    for (const char* build :
         {"/tmp/checkout/build", "/tmp/scratch/build", "/home/tester/build", "/opt/build", "/tmp/it's $HOME x/build"}) {
        fs::create_directories(build);
        const char* look = R"(echo "$VEXA_TEST_SANDBOX$VEXA_TEST_NO_SANDBOX_REASON"
            test "$PWD" = "$VEXA_TEST_SCRATCH" && ls -A && touch made && ls -A)";
        EXPECT_THAT(inSandbox("bin", build, look), ElementsAre("1", "made")) << build;
    }
}

TEST_F(Sandbox, ABareRunIsToldWhyAndNotThatItIsSandboxed) {
    test::writeScript("bin/bwrap", "echo 'no namespaces here' >&2\nexit 1");
    const char* look = R"(echo "${VEXA_TEST_SANDBOX:-bare}${VEXA_TEST_SCRATCH:-}: $VEXA_TEST_NO_SANDBOX_REASON")";
    EXPECT_THAT(inSandbox("bin", VEXA_BUILD_DIR, look), ElementsAre("bare: no namespaces here"));
}

} // namespace
