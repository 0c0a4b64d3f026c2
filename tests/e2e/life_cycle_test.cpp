// From loading the library to unloading it: entry points, queries, and what each call does in each state.
#include "Session.h"

#include <cstring>
#include <dlfcn.h>

namespace e2e {
namespace {

using testing::AnyOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr char kObjectInterface[] = "com.orvent.pontivo.presentation";
constexpr char kTableInterface[] = "c_com.orvent.pontivo.presentation";

class LifeCycle : public Session {
protected:
    /// A plug-in that is not registered.
    void create() { plugin = createPlugin(library.emplace()); }

    std::string label() {
        char text[64] = "untouched";
        size_t size = sizeof text;
        EXPECT_EQ(plugin->GetLabel(text, &size), 0);
        return text;
    }

    static std::string blanks(size_t count) { return std::string(count, ' '); }

    static void expectFailureTile(const Notices& notices) {
        EXPECT_THAT(notices.last().outline(), HasSubstr("state=Error"));
        EXPECT_EQ(notices.attribute("simple_status", "value"), "#451");
        EXPECT_EQ(notices.attribute("simple_second_status", "value"), "#452");
    }
};

TEST_F(LifeCycle, EachCreatorAnswersToItsOwnNameAlone) {
    SystemLog log;
    start(); // Nothing is logged before the first start.
    const PluginInterfaceList list = ENTRY_POINT(*library, GetAvailableInterfaces)();
    ASSERT_EQ(list.count, 2u);
    EXPECT_STREQ(list.interfaces[0].name, kObjectInterface);
    EXPECT_STREQ(list.interfaces[1].name, kTableInterface);
    for (const PluginInterfaceInfo& info : {list.interfaces[0], list.interfaces[1]}) {
        EXPECT_EQ(info.version, 1);
        EXPECT_TRUE(plugin->SupportsInterface(info.name, 1));
        EXPECT_FALSE(plugin->SupportsInterface(info.name, 2));
    }

    for (const char* name : {"com.orvent.pontivo.presentation ", "COM.ORVENT.PONTIVO.PRESENTATION", "com.orvent", "",
                             static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(ENTRY_POINT(*library, CreatePlugin)(name), nullptr);
        EXPECT_EQ(ENTRY_POINT(*library, CreateCbasedPlugin)(name), nullptr);
        EXPECT_FALSE(plugin->SupportsInterface(name, 1));
    }
    EXPECT_EQ(ENTRY_POINT(*library, CreatePlugin)(kTableInterface), nullptr);
    EXPECT_EQ(ENTRY_POINT(*library, CreateCbasedPlugin)(kObjectInterface), nullptr);
    EXPECT_TRUE(ENTRY_POINT(*library, DisposePlugin)(nullptr));
    EXPECT_THAT(log.records(), Not(Contains(HasSubstr("Deleted"))));

    createPlugin(*library);
    EXPECT_THAT(log.records(),
                testing::IsSupersetOf({
                    "error CreatePlugin: NULL interface name",
                    "error CreateCbasedPlugin: NULL interface name",
                    "error CreatePlugin: Wrong create method for interface 'c_com.orvent.pontivo.presentation'",
                    "error CreateCbasedPlugin: Wrong create method for interface 'com.orvent.pontivo.presentation'",
                    "info CreatePlugin: Created NACAPI SHIM plugin",
                    "info DisposePlugin: Deleted NACAPI SHIM plugin",
                }));
}

TEST_F(LifeCycle, TextsAreCopiedWholeOrNotAtAll) {
    load();
    const struct {
        int (IPresentationPlugin::*query)(char*, size_t*);
        const char* pattern;
    } queries[] = {{&IPresentationPlugin::GetIdentity, "com\\.orvent\\.pontivo\\.presentation\\.nac"},
                   {&IPresentationPlugin::GetLabel, "#409"},
                   {&IPresentationPlugin::GetDisplayVersion, "[0-9]+(\\.[0-9]+)+"}};
    for (const auto& [query, pattern] : queries) {
        SCOPED_TRACE(pattern);
        size_t needed = 1000;
        ASSERT_EQ((*plugin.*query)(nullptr, &needed), -3);
        std::vector<char> buffer(needed, '?');

        size_t size = needed - 1;
        EXPECT_EQ((*plugin.*query)(buffer.data(), &size), -3);
        EXPECT_EQ(size, needed);
        EXPECT_EQ((*plugin.*query)(buffer.data(), nullptr), -4);
        EXPECT_THAT(buffer, testing::Each('?'));

        ASSERT_EQ((*plugin.*query)(buffer.data(), &size), 0);
        EXPECT_EQ(std::strlen(buffer.data()), needed - 1);
        EXPECT_THAT(buffer.data(), testing::MatchesRegex(pattern));

        buffer.resize(size = 100);
        EXPECT_EQ((*plugin.*query)(buffer.data(), &size), 0);
        EXPECT_EQ(size, 100u);
    }
}

TEST_F(LifeCycle, AHostTextIsWhatTheHostDeliveredAndNoMore) {
    struct Translator final : ITranslator {
        int GetString(int, char* buffer, size_t* length) override {
            if (!buffer) {
                *length = size;
                return sizeResult;
            }
            std::memset(buffer, 'x', std::min(filled, *length));
            *length = 1000;
            return textResult;
        }
        int GetStringEx(int, char*, size_t*) override { return -10; }

        size_t size, filled;
        int sizeResult, textResult;
    } translator;
    create();
    ASSERT_EQ(plugin->Register("posture", kPluginId, &host, &translator), 0);

    const auto labelWhen = [&](int sizeResult, size_t size, int textResult, size_t filled) {
        translator.sizeResult = sizeResult, translator.size = size;
        translator.textResult = textResult, translator.filled = filled;
        return label();
    };
    EXPECT_EQ(labelWhen(-3, 20, 0, 20), std::string(20, 'x')) << "no terminator";
    EXPECT_EQ(labelWhen(-3, 20, 0, 3), "xxx");
    EXPECT_EQ(labelWhen(0, 20, 0, 3), "");
    EXPECT_EQ(labelWhen(-3, 0, 0, 3), "");
    EXPECT_EQ(labelWhen(-3, 20, -3, 3), "");
    EXPECT_EQ(labelWhen(-3, SIZE_MAX, 0, 3), "");
}

TEST_F(LifeCycle, TheSmallQueriesNeedNoRegistration) {
    create();
    EXPECT_EQ(label(), "");
    EXPECT_TRUE(plugin->IsUIEnabled());
    writeProfile("<StealthMode>1</StealthMode>");
    EXPECT_FALSE(plugin->IsUIEnabled());

    char output[] = "old";
    size_t length = sizeof output;
    EXPECT_EQ(plugin->Encrypt("in", 2, output, &length), -10);
    EXPECT_STREQ(output, "old");
    EXPECT_EQ(plugin->Decrypt("in", 2, nullptr, &length), -10);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(plugin->Decrypt("in", 2, output, nullptr), -10);
    EXPECT_STREQ(output, "");
}

TEST_F(LifeCycle, OnlyACompleteFirstRegistrationCounts) {
    create();
    EXPECT_EQ(plugin->Register(nullptr, 1, nullptr, nullptr), -6);
    EXPECT_EQ(plugin->Register(nullptr, 1, &host, &host), -4);
    EXPECT_EQ(plugin->Register("posture", 1, &host, nullptr), -4);
    EXPECT_EQ(plugin->Start(), -8);
    EXPECT_EQ(plugin->EventNotification(event("help_tile_btn_OnPress").c_str()), -6);
    EXPECT_EQ(plugin->Unregister(), 0);
    EXPECT_EQ(setLaunchMode(*plugin, 2), 0); // Registering goes back to the installed agent.

    EXPECT_EQ(plugin->Register("posture", kPluginId, &host, &host), 0);
    Host other;
    EXPECT_EQ(plugin->Register("other", 1, &other, &other), -9);
    EXPECT_EQ(plugin->Register(nullptr, 1, nullptr, nullptr), -9);
    EXPECT_EQ(host.calls(), 0u);
    EXPECT_THAT(start().xml, Not(IsEmpty()));
    EXPECT_EQ(other.calls(), 0u);
}

TEST_F(LifeCycle, AStopWithoutAStartOnlySendsItsRecord) {
    load();
    EXPECT_EQ(plugin->Stop(0), 0);
    EXPECT_NOTICES(host.take(), eventLog("stop"));
    plugin.reset();
    EXPECT_EQ(host.calls(), 1u);
}

TEST_F(LifeCycle, StartsStopsAndStartsAgain) {
    SystemLog log;
    const Notices first = start();
    EXPECT_THAT(first.kinds(), ElementsAre("setup simple_tile_label", "popup nac_remediaton_popup",
                                           "setup overview_stat_outlinelistbox", "setup preferences",
                                           "update simple_tile_label", "apilog sendaction"));
    EXPECT_NOTICES(first.last(), eventLog("start"));
    agentSends(popup(0, "Left open?", {1}, {"Yes"}));

    host.onStop = [&] { EXPECT_NOTICES(host.take(), eventLog("stop")); };
    EXPECT_EQ(plugin->Stop(7), 0);
    EXPECT_TRUE(agent->awaitClose());
    EXPECT_THAT(log.records(), Not(Contains(HasSubstr("Unexpected Stop()"))));
    EXPECT_EQ(plugin->Stop(0), 0);
    EXPECT_EQ(host.stops(), 2);
    EXPECT_THAT(log.records(), Contains("warn Stop: CNacApiShim::Stop() Warning:\t\t\t\t\t\t   "
                                        "Unexpected Stop() call (api not attached).  Was Start() called?"));
    EXPECT_EQ(plugin->EventNotification(event("rem_done_btn_OnPress").c_str()), 0) << "although it goes nowhere";
    host.take();

    EXPECT_EQ(start().outline(), first.outline());
    EXPECT_EQ(greeting, newConnection("en-us"));
    EXPECT_THAT(agentSends(closePopups()).xml, IsEmpty()) << "the popup of the first run is forgotten";
    EXPECT_THAT(log.records(), testing::IsSupersetOf(
                                   {"info setAccessibilityMode: Accessiblity mode is disabled",
                                    "warn sendXmlNotice: CNacApiShim::sendXmlNotice INFO: Nac API is not attached."}));
}

TEST_F(LifeCycle, ASecondStartFailsAndLeavesTheLinkRunning) {
    SystemLog log;
    start();
    EXPECT_EQ(plugin->Start(), -10);
    const Notices notices = host.take();
    EXPECT_EQ(notices.xml.size(), 6u) << "the reset, the starting tile and the failure";
    expectFailureTile(notices);
    EXPECT_THAT(log.records(), Contains("error Start: CNacApiShim::Start() Error:" + blanks(40) +
                                        "Api is already attached.  Did you call Start() twice?"));
    EXPECT_THAT(log.places(), Each(AnyOf(Not(Field(&test::LogPlace::function, "Start")), test::LiesInItsFunction())));
    EXPECT_THAT(press("rem_done_btn").requests, ElementsAre(action(2, -1)));
}

TEST_F(LifeCycle, OneObjectAtATimeHasTheLink) {
    SystemLog log;
    start();
    Host otherHost;
    PluginPtr other = createPlugin(*library);
    ASSERT_EQ(other->Register("other", kPluginId, &otherHost, &otherHost), 0);
    EXPECT_EQ(other->Start(), -1);
    expectFailureTile(otherHost.take());
    EXPECT_THAT(log.records(),
                Contains("error Start: CNacApiShim::Start() Error:" + blanks(48) + "Failed to start NACAPI plugin."));
    EXPECT_EQ(other->EventNotification(event("rem_done_btn_OnPress").c_str()), -6);
    EXPECT_EQ(other->Stop(0), 0);
    EXPECT_EQ(otherHost.stops(), 0);
    EXPECT_THAT(press("rem_done_btn").requests, ElementsAre(action(2, -1)));

    // It may try again, and the first one's end does not take the link from it.
    EXPECT_EQ(plugin->Stop(0), 0);
    EXPECT_EQ(other->Start(), 0);
    ASSERT_TRUE(agent->accept());
    plugin.reset();
    ASSERT_TRUE(agent->sendBytes(status({.line1 = "Still there"})));
    otherHost.takeThrough("Still there");
}

TEST_F(LifeCycle, UnregisteringStopsFirstAndThenNothingReachesTheHost) {
    SystemLog log;
    start();
    EXPECT_EQ(plugin->Unregister(), 0);
    EXPECT_NOTICES(host.take(), eventLog("stop"));
    EXPECT_EQ(host.stops(), 1);
    EXPECT_TRUE(agent->awaitClose());

    const size_t calls = host.calls();
    EXPECT_EQ(plugin->Stop(0), 0);
    EXPECT_EQ(plugin->Unregister(), 0);
    EXPECT_EQ(plugin->Start(), -8);
    EXPECT_EQ(label(), "");
    EXPECT_EQ(host.calls(), calls);
    const std::string unexpected = "error Unregister: CNacApiShim::Unregister() Error:" + blanks(24);
    EXPECT_THAT(log.records(),
                testing::IsSupersetOf({
                    unexpected + "Unexpected Unregister() call (api is still attached). Did you forget to call Stop()?",
                    unexpected + "Unexpected Unregister() call.",
                    "error Start: CNacApiShim::Start() Error:" + blanks(36) + "Called before Register().",
                    std::string("warn sendXmlNotice: NACAPI SHIM has NULL presentation pointer."),
                }));

    EXPECT_EQ(plugin->Register("posture", kPluginId, &host, &host), 0);
    start();
    EXPECT_THAT(press("rem_done_btn").requests, ElementsAre(action(2, -1)));
}

TEST_F(LifeCycle, DisposalEndsTheLinkWithoutReportingAStop) {
    start();
    plugin.reset();
    EXPECT_NOTICES(host.take(), eventLog("stop"));
    EXPECT_EQ(host.stops(), 0);
    EXPECT_TRUE(agent->awaitClose());
}

TEST_F(LifeCycle, WhatTheHostThrowsCostsOnlyThatCallback) {
    host.onNotice = [](std::string_view) { throw std::runtime_error("notice"); };
    host.onGetString = [] { throw 1; };
    host.onStop = [] { throw std::bad_alloc(); };
    EXPECT_EQ(start().xml.size(), 6u);
    EXPECT_EQ(label(), "");
    EXPECT_EQ(agentSends(status({})).attribute("simple_status", "value"), "One");
    EXPECT_THAT(press("rem_done_btn").requests, ElementsAre(action(2, -1)));
    EXPECT_EQ(plugin->Stop(0), 0);
    EXPECT_TRUE(agent->awaitClose());
    start();
    plugin.reset();
    EXPECT_TRUE(agent->awaitClose());
}

TEST_F(LifeCycle, TheLibraryCanBeUnloadedAndLoadedAgain) {
    std::optional<size_t> descriptors;
    for (const Mode mode : {Mode::InstalledAgent, Mode::WebAgent, Mode::InstalledAgent}) {
        start(mode);
        agentSends(remediationList({{.id = 1}}) + status({.step = 1}) + certRequest(1));
        plugin.reset();
        library.reset();
        EXPECT_EQ(dlopen(VEXA_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "it is still loaded";
        EXPECT_EQ(test::openDescriptors(), descriptors.value_or(test::openDescriptors()));
        descriptors = test::openDescriptors();
    }
}

} // namespace
} // namespace e2e
