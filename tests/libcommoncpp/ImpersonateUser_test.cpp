#include "ImpersonateUser.h"

#include "LogCapture.h"
#include "Sandbox.h"

namespace {

using testing::ElementsAre;

using ConsoleUser = test::Sandboxed;

void expectNobody() {
    std::string name = "untouched";
    EXPECT_EQ(GetConsoleUserName(name), -3);
    EXPECT_EQ(name, "untouched");
    bool loggedIn = true;
    EXPECT_EQ(IsUserLoggedIn(loggedIn), -3);
    EXPECT_TRUE(loggedIn);

    test::LogCapture log;
    uid_t uid = 5;
    GetLoggedInUserID(uid);
    EXPECT_EQ(uid, 0xFFFFFFFF);
    EXPECT_THAT(log.take(), ElementsAre(testing::StartsWith("debug GetLoggedInUserID: Logged in user ID: "),
                                        "error GetLoggedInUserID: Failed to get the active user ID"));
}

TEST_F(ConsoleUser, IsWhoeverHasTheSeat) {
    for (const auto& [id, expectedName] : {std::pair{0, "root"}, {1000, "tester"}}) {
        test::logInAtConsole(id);
        std::string name;
        EXPECT_EQ(GetConsoleUserName(name), 0);
        EXPECT_EQ(name, expectedName);
        bool loggedIn = false;
        EXPECT_EQ(IsUserLoggedIn(loggedIn), 0);
        EXPECT_TRUE(loggedIn);
        uid_t uid = 5;
        GetLoggedInUserID(uid);
        EXPECT_EQ(uid, static_cast<uid_t>(id));
    }
}

TEST_F(ConsoleUser, IsNobodyWithoutASeatAtTheLoginWindowAndForAStranger) {
    expectNobody();
    test::logInAtConsole(1000, "greeter");
    expectNobody();
    test::logInAtConsole(4242);
    expectNobody();
}

} // namespace
