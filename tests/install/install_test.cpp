#include "Sandbox.h"

#include <regex>
#include <set>

namespace {

using test::shell;
using test::shellWord;
using testing::HasSubstr;

/// Where the package is installed: an absolute path, in the scratch folder.
std::string prefix() {
    return test::scratchFolder().string() + "/prefix";
}

std::string headers() {
    return prefix() + "/include/vexa_presentation";
}

class Installation : public test::Sandboxed {
protected:
    void prepare() override {
        // What `cmake --install` runs, but for the list of files that it would write to the read-only build folder.
        shell("sed '/^if(CMAKE_INSTALL_COMPONENT)/,$d' " + shellWord(VEXA_BUILD_DIR "/cmake_install.cmake") +
              " >install.cmake");
        shell(shellWord(VEXA_CMAKE) + " -DCMAKE_INSTALL_PREFIX=" + shellWord(prefix()) + " -P install.cmake");
    }
};

TEST_F(Installation, AHostInCBuildsAgainstThePackageAndRuns) {
    shell(shellWord(VEXA_CMAKE) + " -G Ninja -S " + shellWord(VEXA_SOURCE_DIR "/tests/install/host") +
          " -B host -DCMAKE_PREFIX_PATH=" + shellWord(prefix()) + " && " + shellWord(VEXA_CMAKE) + " --build host");
    EXPECT_THAT(shell("ldd host/minimal_host"), HasSubstr(prefix() + "/bin/plugins/libvexa_presentation.so"));

    const std::string output = shell("host/minimal_host");
    EXPECT_THAT(output, HasSubstr(R"(<pvguiNotice module="com.orvent.pontivo.presentation.nac" type="setup")"));
    EXPECT_THAT(output, testing::EndsWith("plug-in 1 stopped\n"));
}

TEST_F(Installation, ThePublicHeadersNeedNoOthers) {
    // The few without a guard are lists of rows, which other headers include.
    shell("cd " + shellWord(headers()) + R"( && printf '#include "%s"\n' $(grep -l 'pragma once' *.h) | )" +
          shellWord(VEXA_CXX) + " -std=c++20 -fsyntax-only -I. -xc++ -");
}

TEST_F(Installation, ExportsOnlyWhatThePublicHeadersDeclare) {
    // The words of the declarations that are marked for export.
    const std::string declarations = shell("grep -rhoP 'VEXA_(C_)?API\\K[^;{]*' " + shellWord(headers()));
    const std::regex word{R"(\w+)"};
    const std::set<std::string> declared{std::sregex_token_iterator(declarations.begin(), declarations.end(), word),
                                         {}};

    // A symbol goes by its outermost name: a function's or variable's own, or a member's class.
    const auto exported = test::lines(shell("nm -DCj --defined-only " + shellWord(prefix()) + "/bin/plugins/*.so" +
                                            R"( | sed -E 's/^.* (for|to) //; s/\W.*//' | sort -u)"));
    EXPECT_THAT(exported, testing::IsSupersetOf({"CreatePlugin", "wk_log_write", "socket_create", "CAppLog"}));
    for (const std::string& name : exported) {
        EXPECT_TRUE(declared.contains(name)) << name;
    }
}

} // namespace
