// The plug-in behind its table of plain functions.
#include "Session.h"

#include "BuildSettings.h"
#include "CHost.h"

namespace e2e {
namespace {

PresentationHostCallbacks callbacksOf(Host& host) {
    return {&host,
            [](void* context, int id, const char* xml) { static_cast<Host*>(context)->NoticeNotification(id, xml); },
            [](void* context, int id) { static_cast<Host*>(context)->StopNotification(id); }};
}

PresentationHostTranslator translatorOf(Host& host) {
    return {&host,
            [](void* context, int id, char* buffer, size_t* length) {
                return static_cast<Host*>(context)->GetString(id, buffer, length);
            },
            nullptr};
}

using HostInC = Session;

TEST_F(HostInC, TalksToTheAgent) {
    library.emplace();
    agent.emplace();
    CHost cHost{};
    cHost.listener = callbacksOf(host);
    ASSERT_TRUE(c_host_start(&cHost, library->handle(), kPluginId));
    EXPECT_TRUE(agent->accept());
    EXPECT_EQ(agent->receive(), newConnection("en-us"));
    EXPECT_EQ(agentSends(status({.status = 4, .compliant = 2, .step = 6})).attribute("tray_state_string", "value"),
              "C461");

    EXPECT_EQ(c_host_press(&cHost, "rem_done_btn"), 0);
    EXPECT_EQ(agent->receive(), action(2, 6));
    EXPECT_EQ(c_host_press(&cHost, "no_such_btn"), -10);

    EXPECT_TRUE(c_host_end(&cHost));
    EXPECT_NOTICES(host.take().last(), eventLog("stop"));
    EXPECT_EQ(host.stops(), 1);
    EXPECT_TRUE(agent->awaitClose());
}

class Table : public Session {
protected:
    void prepare() override {
        library.emplace();
        agent.emplace();
        table = ENTRY_POINT(*library, CreateCbasedPlugin)("c_com.orvent.pontivo.presentation");
        ASSERT_NE(table, nullptr);
        handle = table->handle;
    }

    void TearDown() override {
        if (table) {
            EXPECT_TRUE(dispose(table));
        }
    }

    bool dispose(PresentationPluginMethods* methods) { return ENTRY_POINT(*library, DisposeCbasedPlugin)(methods); }
    int registerHost() { return table->Register(handle, "posture", kPluginId, &callbacks, &translator); }

    std::string textOf(int (*query)(void*, char*, size_t*)) {
        char text[64] = "(failed)";
        size_t length = sizeof text;
        query(handle, text, &length);
        return text;
    }

    PresentationHostCallbacks callbacks = callbacksOf(host);
    PresentationHostTranslator translator = translatorOf(host);
    PresentationPluginMethods* table = nullptr;
    void* handle = nullptr;
};

TEST_F(Table, EachQueryReachesItsOperation) {
    ASSERT_EQ(registerHost(), 0);
    EXPECT_EQ(textOf(table->GetIdentity), "com.orvent.pontivo.presentation.nac");
    EXPECT_EQ(textOf(table->GetLabel), "#409");
    EXPECT_EQ(textOf(table->GetDisplayVersion), build_settings::kProductVersion);
    EXPECT_FALSE(table->SupportsInterface(handle, "c_com.orvent.pontivo.presentation", 2));
    writeProfile("<StealthMode>1</StealthMode>");
    EXPECT_FALSE(table->IsUIEnabled(handle));

    char output[] = "x";
    size_t length = 1;
    EXPECT_EQ(table->Encrypt(handle, "in", 2, output, &length), -10);
    EXPECT_EQ(length, 1U);
    EXPECT_EQ(table->Decrypt(handle, "in", 2, output, &length), -10);
    EXPECT_EQ(length, 0U);
}

TEST_F(Table, RefusesANullHandleAReasonOutOfRangeAndAStrangeTable) {
    SystemLog log;
    ASSERT_EQ(registerHost(), 0);
    ASSERT_EQ(table->Start(handle), 0);
    EXPECT_FALSE(table->SupportsInterface(nullptr, "com.orvent.pontivo.presentation", 1) ||
                 table->IsUIEnabled(nullptr));
    size_t length = 0;
    for (const int result :
         {table->Register(nullptr, "posture", 1, &callbacks, &translator), table->Start(nullptr),
          table->Stop(nullptr, 3), table->Unregister(nullptr), table->GetIdentity(nullptr, nullptr, &length),
          table->GetLabel(nullptr, nullptr, &length), table->GetDisplayVersion(nullptr, nullptr, &length),
          table->Encrypt(nullptr, "", 0, nullptr, &length), table->Decrypt(nullptr, "", 0, nullptr, &length),
          table->EventNotification(nullptr, ""), table->Stop(handle, 3), table->Stop(handle, -1)}) {
        EXPECT_EQ(result, -10);
    }
    EXPECT_EQ(host.stops(), 0);

    PresentationPluginMethods copy = *table;
    EXPECT_FALSE(dispose(&copy) || dispose(nullptr));
    EXPECT_TRUE(dispose(table));
    EXPECT_FALSE(dispose(std::exchange(table, nullptr)));
    EXPECT_NOTICES(host.take().last(), eventLog("stop"));

    using testing::Contains;
    EXPECT_THAT(log.records(), Contains(testing::EndsWith(": NULL shim handle")).Times(12));
    EXPECT_THAT(log.records(), Contains("error Stop: Reason out of range").Times(2));
    EXPECT_THAT(
        log.records(),
        Contains(testing::StartsWith("error DisposeCbasedPresentationPlugin: Unrecognized C Plugin: ")).Times(3));
}

TEST_F(Table, StaysUsableInTheLastNoticeOfItsDisposal) {
    bool usable = false;
    host.onNotice = [&](std::string_view) { usable = table->handle == handle && table->IsUIEnabled(table->handle); };
    ASSERT_EQ(registerHost(), 0);
    ASSERT_EQ(table->Start(handle), 0);
    EXPECT_TRUE(dispose(table));
    table = nullptr;
    EXPECT_NOTICES(host.take().last(), eventLog("stop"));
    EXPECT_TRUE(usable);
}

TEST_F(Table, OnlyARegistrationThatHoldsKeepsItsTables) {
    Host other;
    other.setText(409, "other");
    PresentationHostCallbacks otherCallbacks = callbacksOf(other);
    PresentationHostTranslator otherTranslator = translatorOf(other);
    const auto registerOther = [&](const char* name) {
        return table->Register(handle, name, kPluginId, &otherCallbacks, &otherTranslator);
    };

    EXPECT_EQ(registerOther(nullptr), -4);
    EXPECT_EQ(registerHost(), 0);
    EXPECT_EQ(registerOther("second"), -9);
    EXPECT_EQ(table->Start(handle), 0);
    EXPECT_EQ(table->Unregister(handle), 0);
    EXPECT_EQ(host.stops(), 1);
    EXPECT_EQ(other.calls(), 0U);
    EXPECT_EQ(textOf(table->GetLabel), "");

    EXPECT_EQ(registerOther("second"), 0);
    EXPECT_EQ(textOf(table->GetLabel), "other");
    EXPECT_EQ(table->Unregister(handle), 0);
}

TEST_F(Table, AMissingTableOrFunctionSilencesOnlyItself) {
    const auto run = [this](PresentationHostCallbacks* givenCallbacks, PresentationHostTranslator* givenTranslator) {
        EXPECT_EQ(table->Register(handle, "posture", kPluginId, givenCallbacks, givenTranslator), 0);
        EXPECT_EQ(registerHost(), -9);
        EXPECT_EQ(table->Start(handle), 0);
        EXPECT_EQ(table->Stop(handle, 0), 0);
        EXPECT_EQ(table->Unregister(handle), 0);
        return host.take();
    };
    run(nullptr, nullptr);
    EXPECT_EQ(host.calls(), 0U);

    PresentationHostCallbacks deaf = callbacks;
    deaf.NoticeNotification = nullptr;
    EXPECT_NOTICES(run(&deaf, &translator), "");
    EXPECT_EQ(host.stops(), 1);

    PresentationHostCallbacks unstoppable = callbacks;
    unstoppable.StopNotification = nullptr;
    PresentationHostTranslator mute{};
    EXPECT_EQ(run(&unstoppable, &mute).attribute("simple_tile_label", "value"), ":");
    EXPECT_EQ(host.stops(), 1);
}

} // namespace
} // namespace e2e
