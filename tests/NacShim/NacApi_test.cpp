#include "NacApi.h"

#include "CallLog.h"
#include "FakeAgent.h"
#include "LogCapture.h"
#include "RecordText.h"
#include "wk_log.h"

#include <future>

namespace {

using namespace test::wire;
using test::FakeAgent;
using test::fromHex;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::StartsWith;

struct Callback final : INacApiCB {
    int StatusNotification(const StepStatusMsg& status) override { return note("Status", status); }
    int PopupNotification(const PopupMsg& popup) override { return note("Popup", popup); }
    int CertDlgNotification(const CertRequestMsg& request) override { return note("Cert", request); }
    int PostureNotification(const PostureListMsg& list) override { return note("Posture", list); }
    int ReportNotification(const PostureListMsg& list) override { return note("Report", list); }
    int AvAsListNotification(const AvAsListMsg& list) override { return note("Products", list); }
    int PreferencesNotification(const PreferenceListMsg& list) override { return note("Preferences", list); }
    int ProfileChangeNotification(const ProfileChangedMsg& change) override { return note("Profile", change); }
    int SetNotificationData(const NotificationDataMsg& data) override { return note("Data", data); }
    int ShowNotificationWindow(const std::string& payload) override { return note("Window", payload); }
    int IpcNotification(IpcWrap::EVENT event) override { return note("Event", int{event}); }
    int CloseAllPopups() override {
        onClosePopups();
        return note("Close", 0);
    }

    template <typename Argument>
    int note(std::string call, const Argument& argument) {
        codec::Renderer(call += ' ').value(argument);
        calls.add(call);
        return result;
    }

    test::CallLog calls;
    std::function<void()> onClosePopups = [] {};
    int result = 0;
};

class Client : public test::Sandboxed {
protected:
    void TearDown() override { api.Stop(); }

    /// Starts `client`, which is registered, and takes its greeting.
    void connect(NacApi& client, FakeAgent& agent) {
        ASSERT_EQ(client.Start(), 0);
        ASSERT_TRUE(agent.accept());
        ASSERT_EQ(agent.receive(), frame(kNewConnection, '\x5c' + text("en-us")));
        ASSERT_THAT(callback.calls.take(1), ElementsAre("Event 1"));
    }

    Callback callback;
    NacApi api;
};

TEST_F(Client, RefusesWhatComesOutOfOrder) {
    EXPECT_EQ(api.Start(), -1);
    EXPECT_EQ(api.Unregister(), -8);
    EXPECT_EQ(api.SendAction(NACACTION_DONE, 1), -1);
    EXPECT_EQ(api.Register(nullptr), -6);
    EXPECT_EQ(wk_log_get_syslog_mask(), 15U);
    EXPECT_EQ(api.Register(&callback), 0);
    EXPECT_EQ(api.Register(&callback), -9);
    {
        const test::LogCapture log;
        api.SetServerLaunchMode(NACLAUNCHMODE{7});
        api.SetServerLaunchMode(NACLAUNCH_DISABLE);
        EXPECT_EQ(api.Start(), -1);
        EXPECT_THAT(log.records(),
                    testing::IsSupersetOf({"debug SetServerLaunchMode: Launch Mode(Unknown(7))",
                                           "debug SetServerLaunchMode: Launch Mode(NACLAUNCH_DISABLE )",
                                           "error Start: Invalid launch mode(3) -- aborting Start operation"}));
    }
    wk_log_init();
    EXPECT_EQ(api.Unregister(), 0);
    EXPECT_EQ(wk_log_get_syslog_mask(), 0U);
    EXPECT_EQ(api.Register(&callback), 0);
}

TEST_F(Client, RequestsReachTheAgentAsTheseBytes) {
    FakeAgent agent;
    api.Register(&callback);
    connect(api, agent);
    const auto expectSent = [&](int result, const char* hex) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(agent.receive(), fromHex(hex)) << hex;
    };
    expectSent(api.SendAction(NACACTION_SKIP, -1), "13000000 65002409 54 0305000000 03ffffffff");
    expectSent(api.SendPopupReply(3, 4, "a"), "19000000 64002409 55 0303000000 0304000000 210100000061");
    expectSent(api.SendPopupReply(3, 4, nullptr), "18000000 64002409 55 0303000000 0304000000 2100000000");
    expectSent(api.SendCertReply(NACCERTDLG_WARNING, true, false, false),
               "1d000000 66000409 56 0301000000 0301000000 0300000000 0300000000");
    expectSent(api.SendCertReply(NACCERTDLG_BLOCKED, false, false, true),
               "1d000000 66000409 56 0300000000 0300000000 0300000000 0301000000");
    EXPECT_EQ(api.SendPreferenceAction(nullptr, true), -1);
    expectSent(api.SendPreferenceAction("p", true), "14000000 68000409 57 210100000070 0301000000");
}

TEST_F(Client, EachMessageBecomesItsNotification) {
    std::string status = "\x48";
    for (int field = 1; field <= 10; ++field) {
        status += int32(field);
    }
    const std::string postureList = '\x53' + int32(1) + int32(2) + text("d") + list({});
    const struct {
        uint32_t id;
        std::string payload;
        const char* call;
    } cases[] = {
        {kStepStatus, status + text("a") + text("b"),
         "Status {Status:1,Compliant:2,RemStatus:3,Phase:4,StepNumber:5,Progress:6,Attention:7,Cancellable:8,"
         R"(Restartable:9,ErrorMessage:10,Description1:"a",Description2:"b"})"},
        {kPopup, '\x49' + int32(4) + int32(5) + uint32(0) + uint32(1) + text("") + int32List({}) + list({}),
         "Popup {Style:4,"},
        {kCertRequest, '\x4a' + int32(1) + int32(0) + text("s") + text("d") + list({}), "Cert {Style:1,"},
        {kRemediationList, postureList, "Posture {TimeLimit:1,"},
        {kFullPostureList, postureList, "Report {TimeLimit:1,"},
        {kProductList, '\x4f' + text("4") + list({}), "Products {"},
        {kPreferenceList, '\x51' + list({}), "Preferences {"},
        {kProfileChanged, '\x5b' + int32List({9}), "Profile {profileStatus:[9]}"},
        {kNotificationData, '\x5e' + text("t") + text("") + text("") + text("") + text("") + flag(true), "Data {"},
        {kNotificationWindow, "raw", R"(Window "raw")"},
        {kNotificationWindow, "", R"(Window "")"},
        {kClosePopups, "ignored", "Close"},
    };
    FakeAgent agent;
    api.Register(&callback);
    connect(api, agent);
    for (const auto& [id, payload, call] : cases) {
        agent.send(id, payload);
        EXPECT_THAT(callback.calls.take(1), ElementsAre(StartsWith(call)));
    }
}

TEST_F(Client, ADamagedMessageIsDroppedAndTheConnectionStays) {
    FakeAgent agent;
    api.Register(&callback);
    connect(api, agent);
    const test::LogCapture log;
    agent.send(kPreferenceList, '\x51' + list({}) + '?');
    agent.send(0);
    agent.send(0x04092068);
    agent.send(kClosePopups);
    EXPECT_THAT(callback.calls.take(1), ElementsAre("Close 0"));
    EXPECT_THAT(log.records(), ElementsAre("trace MessageHandler: Received message: MSG_SU_PREF_LIST",
                                           "error MessageHandler: IPC message decode failed",
                                           "trace MessageHandler: Received message: MSG_INVALID_TYPE",
                                           "error MessageHandler: Unknown message type",
                                           "error MessageHandler: IPC message decode failed",
                                           "trace MessageHandler: Received message: Undefined message type",
                                           "error MessageHandler: Unexpected message type",
                                           "error MessageHandler: IPC message decode failed",
                                           "trace MessageHandler: Received message: MSG_SU_CLOSE_POPUPS",
                                           "trace MessageHandler: Calling INacApiCB::CloseAllPopups"));
    EXPECT_THAT(log.places(), Each(test::LiesInItsFunction()));
}

TEST_F(Client, EventsArePassedOnOrComplainedOf) {
    api.MessageHandler({.type = kClosePopups, .payload = ""});
    api.EventHandler(IpcWrap::CONNECT);

    api.Register(&callback);
    const test::LogCapture log;
    callback.result = -2;
    api.EventHandler(IpcWrap::LAUNCH_FAILED);
    api.EventHandler(IpcWrap::NONE);
    EXPECT_THAT(callback.calls.take(), ElementsAre("Event 4"));
    EXPECT_THAT(log.records(), ElementsAre("error EventHandler: IpcNotification callback returned 4294967294",
                                           "error EventHandler: Unknown IPC event(0)"));
}

TEST_F(Client, TheWebAgentHasItsOwnPortAndLogFile) {
    std::filesystem::create_directory("/tmp/FlickerAgentLogs");
    FakeAgent agent{test::kWebAgentPort};
    api.Register(&callback);
    api.SetServerLaunchMode(NACLAUNCH_WEBAGENT);
    connect(api, agent);
    EXPECT_THAT(test::lines(test::readFile("/tmp/FlickerAgentLogs/obc_vexatempui.log")),
                Contains(testing::EndsWith(":: Extracted locale en-us")));
}

TEST_F(Client, StopsOnlyALinkThatItStarted) {
    FakeAgent agent;
    NacApi older;
    older.Register(&callback);
    api.Register(&callback);
    connect(older, agent);
    EXPECT_EQ(api.Start(), -1);
    api.Stop();
    EXPECT_EQ(older.SendAction(NACACTION_DONE, 1), 0);

    older.Stop();
    connect(api, agent);
    older.Stop();
    agent.send(kClosePopups);
    EXPECT_THAT(callback.calls.take(1), ElementsAre("Close 0"));
}

TEST_F(Client, ANotificationMayReplaceItsOwnClient) {
    FakeAgent agent;
    auto first = std::make_unique<NacApi>();
    callback.onClosePopups = [&] {
        first->Stop();
        first.reset();
        EXPECT_EQ(api.Start(), 0);
    };
    first->Register(&callback);
    api.Register(&callback);
    connect(*first, agent);
    agent.send(kClosePopups);
    EXPECT_THAT(callback.calls.take(2), ElementsAre("Close 0", "Event 1"));
}

TEST_F(Client, TheProcessMayExitWhileTheLinkRuns) {
    enum Where { kIdle, kInNotification, kWhileNotificationHangs };
    const auto exitWith = [&](Where where) {
        FakeAgent agent;
        std::promise<void> entered;
        callback.onClosePopups = [&] {
            if (where == kInNotification) {
                std::exit(0);
            }
            entered.set_value();
            while (where == kWhileNotificationHangs) {
                pause();
            }
        };
        api.Register(&callback);
        connect(api, agent);
        agent.send(kClosePopups);
        entered.get_future().wait();
        std::exit(0);
    };
    for (const Where where : {kIdle, kInNotification, kWhileNotificationHangs}) {
        EXPECT_EXIT(exitWith(where), testing::ExitedWithCode(0), "") << where;
    }
}

} // namespace
