// A lost or missing agent: the error tile, the diagnostic bundle, and the agent's return.
#include "Session.h"

#include "SigningAuthority.h"

#include <openssl/crypto.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

class Outage : public Session {
protected:
    /// The notices of the next link event, whose last one hides the remediation window.
    Notices nextOutage() {
        Notices notices = host.takeThrough("state=\"Error\"").last();
        for (std::string& xml : host.takeThrough("nac_remediaton_popup").xml) {
            notices.xml.push_back(std::move(xml));
        }
        return notices;
    }

    void expectErrorTile() { EXPECT_NOTICES(nextOutage(), tile("Error", "#451", "#452"), endOfNotification()); }

    void expectAgentIsHeard() {
        ASSERT_TRUE(agent->accept());
        EXPECT_EQ(agent->receive(), newConnection("en-us"));
        EXPECT_EQ(agentSends(status({.status = 4, .compliant = 2})).attribute("tray_state_string", "value"), "#461");
        EXPECT_THAT(press("nac_try_again_btn").requests, ElementsAre(action(7, -1)));
    }

    bool logged(const std::string& record) {
        return test::eventually([&] { return std::ranges::count(log->records(), record) > 0; });
    }

    std::optional<SystemLog> log{std::in_place};
};

TEST_F(Outage, ADroppedConnectionEndsTheNotificationAndComesBack) {
    start();
    agentSends(notificationData({}));
    agent->disconnect();
    expectErrorTile();
    expectAgentIsHeard();
    EXPECT_NE(press("rem_cancel_btn").control("cancel_confirmation_popup"), "");
    EXPECT_TRUE(logged("info IpcNotification: IpcNotification: DISCONNECT"));
}

TEST_F(Outage, ButtonsStillWorkWhileTheAgentIsAwayAndItsReturnIsNoticed) {
    start();
    agent.reset();
    expectErrorTile();
    ASSERT_TRUE(logged("info IpcNotification: IpcNotification: SERVICE UNAVAILABLE"));
    EXPECT_EQ(plugin->EventNotification(event("rem_done_btn_OnPress").c_str()), 0);
    EXPECT_EQ(host.take().control("rem_done_btn"), "button id=rem_done_btn disabled=true");

    agent.emplace();
    expectAgentIsHeard();
}

TEST_F(Outage, TheWebAgentsErrorTileOffersTheReport) {
    start(Mode::WebAgent);
    agent->disconnect();
    EXPECT_NOTICES(nextOutage().first(), tile("Error", "#451", "#452") + R"(
  button id=save_report_btn label=#493 tooltip=#493 hidden=false disabled=false
  button id=quit_btn label=#491 tooltip=#491 hidden=false disabled=false)");
}

TEST_F(Outage, ADamagedMessageIsNoOutage) {
    start();
    const std::string whole = status({});
    EXPECT_NOTICES(agentSends(wire::frame(wire::kStepStatus, whole.substr(8) + 'x') + wire::frame(0x04092068)), "");
}

class Diagnostics : public Outage {
protected:
    void prepare() override {
        test::writeScript(kTool, "echo \"$#: $*\" >arguments");
        test::trustedAuthority().issue().sign(kTool);
    }

    void startWithoutAgent(const fs::path& installed = "/opt/orvent/brolly/bin/plugins/libvexa_presentation.so") {
        fs::create_directories(installed.parent_path());
        fs::copy_file(VEXA_LIBRARY, installed);
        load(installed);
        ASSERT_EQ(plugin->Start(), 0);
        expectErrorTile();
        // The collector runs under the plug-in's lock, which an event waits for.
        plugin->EventNotification("");
    }

    static constexpr char kTool[] = "/opt/orvent/brolly/trawl/trawlcli";
};

TEST_F(Diagnostics, AMissingAgentHasABundleWrittenInPlaceOfTheOldest) {
    const auto bundle = [](const std::string& stamp) {
        return test::kUserLogFolder / ("AutoTRAWLBundle_" + stamp + ".zip");
    };
    test::writeFile(bundle("2"), "");
    const time_t created = time(nullptr);
    ASSERT_TRUE(test::eventually([&] { return time(nullptr) > created + 1; }));
    test::writeFile(bundle("1"), "");
    test::writeFile(bundle("3"), "");

    startWithoutAgent();
    ASSERT_TRUE(test::eventually([] { return test::readFile("arguments").ends_with('\n'); }));
    EXPECT_THAT(test::readFile("arguments"),
                testing::MatchesRegex("2: -dst " + bundle("[0-9]{4}_[0-9]{4}").string() + '\n'));
    const std::vector<fs::path> left(fs::directory_iterator(test::kUserLogFolder), {});
    EXPECT_THAT(left, testing::UnorderedElementsAre(bundle("1"), bundle("3")));
}

TEST_F(Diagnostics, AToolThatWasChangedIsNotRun) {
    test::writeScript(kTool, "touch arguments");
    startWithoutAgent();
    EXPECT_TRUE(logged("error generateTRAWL: Failed to launch process TrawlCLI"));
    EXPECT_FALSE(fs::exists("arguments"));
}

TEST_F(Diagnostics, TheHostLivesOnWithoutAnInstallationRoot) {
    startWithoutAgent(fs::absolute("plugin.so"));
    agent.emplace();
    expectAgentIsHeard();
}

/// The tool is signed in another process, so that in the host the plug-in is the first to use OpenSSL.
class DiagnosticsInAPlainHost : public Diagnostics {
protected:
    void prepare() override {
        log.reset(); // It has a thread, and these tests fork.
        const auto signTool = [this] {
            Diagnostics::prepare();
            _exit(0);
        };
        ASSERT_EXIT(signTool(), testing::ExitedWithCode(0), "");
        fs::create_directories(test::kUserLogFolder);
    }
};

TEST_F(DiagnosticsInAPlainHost, AnExitEndsTheLinkBeforeOpenSslIsTornDown) {
    const auto exitAfterACollection = [this] {
        startWithoutAgent();
        ASSERT_TRUE(test::eventually([] { return fs::exists("arguments"); }));
        agent.emplace();
        expectAgentIsHeard();
        static test::FakeAgent& connected = *agent;
        OPENSSL_atexit([] { _exit(connected.awaitClose() && !HasFailure() ? 0 : 1); });
        std::exit(2);
    };
    EXPECT_EXIT(exitAfterACollection(), testing::ExitedWithCode(0), "^$");
}

} // namespace
} // namespace e2e
