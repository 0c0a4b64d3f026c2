// The plug-in among several threads, and with a host that calls it from inside its callbacks.
// Much of what these tests can find shows only under the sanitizers, or as a hang.
#include "Session.h"

#include <atomic>
#include <future>
#include <utility>

namespace e2e {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// Runs one plug-in from several threads at once, and lets the host call it back from inside its
// own callbacks. The fixture hooks the host's callbacks: a notice that holds the armed text sets
// off one reaction, on whichever thread delivered it. Host threads mark themselves, so a notice or
// text request on an unmarked thread after `ended` is set counts as late, and the end of each test
// wants none of these. Flood tests start traffic, end it in one way, set `ended`, and then check
// the stop notifications and the closed link.
constexpr char kStopRecord[] = "event=\"stop\"";
constexpr char kStartRecord[] = "event=\"start\"";

/// False on the plug-in's own thread.
thread_local bool g_onHostThread = false;

bool holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

class Threads : public Session {
protected:
    void prepare() override {
        g_onHostThread = true;
        host.onNotice = [this](std::string_view xml) {
            noteCallback();
            // The reaction runs after takeReaction has released the mutex, so it may arm the next
            // one with onceOn or wait for another thread whose call delivers notices.
            if (const std::function<void()> reaction = takeReaction(xml)) {
                reaction();
                // Counted only after the reaction has returned, so whoever waits in reacted() also
                // knows that its work is done.
                ++reactions;
            }
        };
        host.onGetString = [this] { noteCallback(); };
    }

    void TearDown() override {
        // Disposed of before the check, so that callbacks made during the disposal are counted
        // too.
        plugin.reset();
        EXPECT_EQ(m_lateCallbacks, 0);
    }

    /// Has the host do something inside its callback for the next notice that holds `part`.
    void onceOn(std::string part, std::function<void()> reaction) {
        // Text and reaction change under one lock, so a notice on another thread cannot meet the
        // new text with the old reaction.
        const std::scoped_lock lock{m_mutex};
        m_trigger = std::move(part);
        m_reaction = std::move(reaction);
    }

    [[nodiscard]] bool reacted(int count = 1) {
        // Waits for exactly `count`, not for at least that many, so a test that reuses the counter
        // has to set it back to 0 first.
        return test::eventually([&] { return reactions == count; });
    }

    int send(const std::string& handlerId) { return plugin->EventNotification(event(handlerId).c_str()); }

    // Keep the returned future: one from std::async blocks in its destructor until the work is
    // done, which would turn the call into a wait.
    template <typename Work>
    static auto onAnotherThread(Work work) {
        return std::async(std::launch::async, [work] {
            g_onHostThread = true;
            return work();
        });
    }

    /// Has the agent send every kind of message without end, and the user press buttons.
    struct Traffic {
        std::jthread agent;
        // Destroyed before `agent`, as the last member. The destructor of a jthread requests a
        // stop and joins, so the presses go on until the Traffic object leaves its scope, even
        // after the plug-in has stopped.
        std::jthread user;
    };
    Traffic startTraffic() {
        // Cleared before the link starts, or the callbacks of a new round would count as late.
        ended = false;
        start();
        Traffic traffic;
        traffic.agent =
            agent->flood(remediationList({{.id = 1}, {.id = 2, .optional = true}}) + status({.status = 1, .step = 1}) +
                         popup(0, "Flood", {1, 2}, {"A", "B"}) + certRequest(1) + notificationData({}) +
                         notificationWindow("") + profileChanged({9}) + preferenceList({{.id = "p"}}) + closePopups());
        traffic.user = std::jthread([this](const std::stop_token& stop) {
            // Callbacks caused by these presses run on this thread and stay allowed after `ended`
            // is set.
            g_onHostThread = true;
            while (!stop.stop_requested()) {
                for (const char* id : {"rem_hide_btn", "rem_cancel_btn", "nac_popup_1_btn", "rem_retry_btn"}) {
                    send(std::string(id) + "_OnPress");
                    char label[16];
                    // Set again for every call, because the plug-in gets a pointer to it and may
                    // change it.
                    size_t size = sizeof label;
                    plugin->GetLabel(label, &size);
                    std::this_thread::yield();
                }
            }
        });
        // Traffic is returned only once a notice of the agent's popup and one with the second text
        // have come, so the caller ends a flood that is really under way.
        host.takeThrough("Flood");
        host.takeThrough("eventnotification");
        return traffic;
    }

    /// From now on the plug-in's thread must not call the host.
    std::atomic<bool> ended = false;
    std::atomic<int> reactions = 0;

private:
    // Adds 1 only when the traffic has ended and the thread is not a host thread, otherwise 0.
    void noteCallback() { m_lateCallbacks += ended && !g_onHostThread; }

    std::function<void()> takeReaction(std::string_view xml) {
        const std::scoped_lock lock{m_mutex};
        // Taking the reaction empties it, so it runs once even if two threads deliver matching
        // notices together. The text stays, but later matches do nothing until onceOn arms a new
        // reaction.
        return holds(xml, m_trigger) ? std::exchange(m_reaction, nullptr) : nullptr;
    }

    std::mutex m_mutex;
    std::string m_trigger;
    std::function<void()> m_reaction;
    std::atomic<int> m_lateCallbacks = 0;
};

constexpr int kRounds = 10;

// Ending in the middle of traffic

TEST_F(Threads, StopEndsAFlood) {
    for (int round = 1; round <= kRounds; ++round) {
        const Traffic traffic = startTraffic();
        EXPECT_EQ(plugin->Stop(0), 0);
        // Set only after Stop has returned: what the plug-in's thread delivers while Stop is still
        // running is legitimate.
        ended = true;
        EXPECT_EQ(host.stops(), round);
        EXPECT_TRUE(agent->awaitClose());
    }
}

TEST_F(Threads, TwoStopsAtOnceBothWaitForTheEnd) {
    for (int round = 1; round <= kRounds; ++round) {
        const Traffic traffic = startTraffic();
        const auto stop = [this] {
            EXPECT_EQ(plugin->Stop(0), 0);
            // Whichever Stop returns first sets this, so it too must have waited for the last
            // callback on the plug-in's thread.
            ended = true;
        };
        auto other = onAnotherThread(stop);
        stop();
        other.get();
        // Each of the two calls brings its own stop notification, and the host counts across
        // rounds: after round 3 there are 6.
        EXPECT_EQ(host.stops(), 2 * round);
        EXPECT_TRUE(agent->awaitClose());
    }
}

TEST_F(Threads, UnregisterEndsAFloodAndEveryNotice) {
    for (int round = 1; round <= kRounds; ++round) {
        {
            const Traffic traffic = startTraffic();
            EXPECT_EQ(plugin->Unregister(), 0);
            ended = true;
            // Discards what arrived up to now. The user goes on pressing until the block ends, so
            // the take after it shows whether an unregistered plug-in still sends notices.
            host.take();
            EXPECT_EQ(host.stops(), round);
            EXPECT_TRUE(agent->awaitClose());
        }
        EXPECT_THAT(host.take().xml, testing::IsEmpty());
        EXPECT_EQ(plugin->Register("posture", kPluginId, &host, &host), 0);
    }
}

TEST_F(Threads, DisposalEndsAFlood) {
    for (int round = 1; round <= kRounds; ++round) {
        Traffic traffic = startTraffic();
        // Assigning an empty jthread stops and joins the user, who would otherwise call through
        // the plug-in pointer while it is reset. The agent's flood continues.
        traffic.user = {};
        plugin.reset();
        ended = true;
        library.reset();
        EXPECT_TRUE(agent->awaitClose());
    }
    EXPECT_EQ(host.stops(), 0);
}

TEST_F(Threads, TheProcessMayExitInAFlood) {
    const auto exitInAFlood = [this](bool insideCallback) {
        // Handlers run in reverse order, so this one runs after the library's.
        static const std::function<bool()> linkHasEnded = [this] { return agent->awaitClose(); };
        // The handler is a plain function pointer and cannot capture, hence the static above. Exit
        // code 0 needs both a closed link and no failed expectation in this process.
        std::atexit([] { _exit(linkHasEnded() && !HasFailure() ? 0 : 1); });
        std::atomic<bool> armed = false;
        host.onGetString = [&, main = std::this_thread::get_id()] {
            // Only the press below, on the main thread, may exit from within the callback.
            // Requests for texts on other threads, or before `armed` is set, pass through.
            if (armed && std::this_thread::get_id() == main) {
                std::exit(0);
            }
        };
        Traffic traffic = startTraffic();
        traffic.agent.detach();
        if (insideCallback) {
            armed = true;
            send("rem_retry_btn_OnPress");
            // Reached only if the press never asked the host for a text. Its own exit code makes
            // the test fail then.
            _exit(2);
        }
        std::exit(0);
    };
    // The lambda runs in a child process, so the exit does not end the test program. The pattern
    // also demands that the child print nothing to stderr.
    EXPECT_EXIT(exitInAFlood(false), testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(exitInAFlood(true), testing::ExitedWithCode(0), "^$") << "with the plug-in's lock held";
}

TEST_F(Threads, OtherThreadsWaitForAStopThatHasLetGoOfTheLock) {
    const struct {
        const char* name;
        std::function<int()> call;
        int stops;
    } rivals[] = {{"Start", [this] { return plugin->Start(); }, 1},
                  {"Stop", [this] { return plugin->Stop(0); }, 2},
                  {"Unregister", [this] { return plugin->Unregister(); }, 1}};
    for (const auto& rival : rivals) {
        SCOPED_TRACE(rival.name);
        const int stopsBefore = host.stops();
        load();
        std::future<int> result;
        // Launches the rival while Stop is inside its callback and does not wait for it. The
        // future goes to the outer variable, whose destructor does not run here.
        onceOn(kStopRecord, [&] { result = onAnotherThread(rival.call); });
        // At each stop notification exactly one stop record has come since the last take. A rival
        // Stop that overlapped the first could leave two at once.
        host.onStop = [&] { EXPECT_EQ(host.take().with(kStopRecord).xml.size(), 1u); };

        // Without an agent the link is pausing, which makes the stop take a while.
        ASSERT_EQ(plugin->Start(), 0);
        host.takeThrough("#451");
        EXPECT_EQ(plugin->Stop(0), 0);
        // Waits for the rival, so that its stop is in the count below and the plug-in is not reset
        // during its call.
        EXPECT_EQ(result.get(), 0);
        EXPECT_EQ(host.stops() - stopsBefore, rival.stops);
        plugin.reset();
        host.take();
    }
}

TEST_F(Threads, TheQueriesDoNotWaitForTheLock) {
    onceOn(kStartRecord, [this] {
        auto queries = onAnotherThread([this] {
            char text[64];
            size_t size = sizeof text;
            return plugin->IsUIEnabled() && plugin->GetLabel(text, &size) == 0 && plugin->GetIdentity(text, &size) == 0;
        });
        // The start callback does not return until the queries have. If one of them needed a lock
        // held around this callback, the test would hang here.
        EXPECT_TRUE(queries.get());
    });
    start();
    EXPECT_TRUE(reacted());
}

// Calls from inside a callback

TEST_F(Threads, APopupMayBeAnsweredWhileItIsDelivered) {
    // The notice that shows the popup already names its button, so the answer is given before the
    // delivery returns. Button 2 stands for the second id of {5, 6}, hence the reply with 6.
    onceOn("nac_popup_2_btn", [this] { EXPECT_EQ(send("nac_popup_2_btn_OnPress"), 0); });
    start();
    EXPECT_NOTICES(agentSends(popup(0, "Now?", {5, 6}, {"Yes", "No"})).with("dispose"), disposal("custom_popup"));
    EXPECT_EQ(agent->receive(), popupReply(6, -1));
    EXPECT_EQ(press("nac_popup_2_btn").result, -10) << "it is closed";
}

TEST_F(Threads, TheHostMayStopAndStartOnTheReceiveThread) {
    onceOn("Goodbye", [this] {
        EXPECT_EQ(plugin->Stop(0), 0);
        EXPECT_EQ(host.stops(), 1);
        EXPECT_EQ(plugin->Start(), 0);
        // Arms the second reaction from within the first, for a status on the connection that
        // Start has just opened.
        onceOn("Farewell", [this] { EXPECT_EQ(plugin->Unregister(), 0); });
    });
    start();
    ASSERT_TRUE(agent->sendBytes(status({.line1 = "Goodbye"})));
    // Takes the new connection, the one made by the Start inside the reaction.
    ASSERT_TRUE(agent->accept());
    EXPECT_EQ(agent->receive(), greeting);

    ASSERT_TRUE(agent->sendBytes(status({.line1 = "Farewell"})));
    ASSERT_TRUE(reacted(2));
    EXPECT_EQ(host.stops(), 2);
    EXPECT_TRUE(agent->awaitClose());

    EXPECT_EQ(plugin->Register("posture", kPluginId, &host, &host), 0);
    EXPECT_NOTICES(host.take().last(), eventLog("stop")) << "nothing of the interrupted status follows";
    start();
}

TEST_F(Threads, AStopOnTheReceiveThreadMayBeFollowedAtOnceOnAnother) {
    std::future<void> followUp;
    const auto stopAndThen = [&](const std::function<void()>& next) {
        reactions = 0;
        onceOn("Goodbye", [&] {
            EXPECT_EQ(plugin->Stop(0), 0);
            followUp = onAnotherThread(next);
        });
        // Both statuses go out in one piece, so the second follows directly behind the one whose
        // callback stops the plug-in, and must not surface.
        ASSERT_TRUE(agent->sendBytes(status({.line1 = "Goodbye"}) + status({.line1 = "Too late"})));
        ASSERT_TRUE(reacted());
        followUp.get();
        EXPECT_THAT(host.take().with("Too late").xml, testing::IsEmpty());
    };
    for (int round = 1; round <= kRounds; ++round) {
        start();
        stopAndThen([this] { EXPECT_EQ(plugin->Start(), 0); });
        ASSERT_TRUE(agent->accept());
        EXPECT_EQ(agent->receive(), greeting);
        agentSends("");

        // This begins while the receive thread may still be inside the reaction, so object and
        // library can be released while that thread is on its way back out.
        stopAndThen([this] {
            plugin.reset();
            library.reset();
        });
        EXPECT_TRUE(agent->awaitClose());
        EXPECT_EQ(host.stops(), 2 * round);
    }
}

TEST_F(Threads, TheLinkMayPassToAnotherObjectOnTheReceiveThread) {
    // Declared before `other`, so that it is destroyed after the object that was registered with
    // its address.
    Host otherHost;
    load();
    const PluginPtr other = createPlugin(*library);
    ASSERT_EQ(other->Register("other", kPluginId, &otherHost, &otherHost), 0);
    onceOn("Goodbye", [&] {
        EXPECT_EQ(plugin->Stop(0), 0);
        EXPECT_EQ(other->Start(), 0);
    });
    start();
    ASSERT_TRUE(agent->sendBytes(status({.line1 = "Goodbye"})));
    ASSERT_TRUE(reacted());
    plugin.reset();
    // From here on only callbacks to the first host count as late, since otherHost has none of the
    // fixture's hooks.
    ended = true;

    ASSERT_TRUE(agent->accept());
    ASSERT_TRUE(agent->sendBytes(status({.line1 = "Welcome"})));
    otherHost.takeThrough("Welcome");
    EXPECT_EQ(other->Stop(0), 0);
    EXPECT_TRUE(agent->awaitClose());
}

TEST_F(Threads, TheReceiveThreadDoesNotWaitForAStopThatWaitsForIt) {
    writeProfile("<LogTrace>1</LogTrace>");
    SystemLog log;
    onceOn(kStopRecord, [&] {
        EXPECT_TRUE(agent->sendBytes(status({.line1 = "Last word"})));
        // Holds the stopping thread in its callback until the log shows that the receive thread
        // has begun to pass on the status. Only then do both threads depend on each other.
        EXPECT_TRUE(test::eventually([&] {
            return testing::Value(log.records(), Contains(HasSubstr("Calling INacApiCB::StatusNotification")));
        }));
        onceOn("Last word", [this] {
            EXPECT_EQ(plugin->Stop(0), 0);
            // While the outer stop is still under way, a start is refused with -10.
            EXPECT_EQ(plugin->Start(), -10);
        });
    });
    start();
    EXPECT_EQ(plugin->Stop(0), 0);
    // Read without polling: the outer Stop returns only after the receive thread has finished the
    // second reaction. The inner Stop adds no notification of its own.
    EXPECT_EQ(reactions, 2);
    EXPECT_EQ(host.stops(), 1);
}

TEST_F(Threads, TheHostMayStopInsideAnEventDuringAFlood) {
    for (int round = 1; round <= kRounds; ++round) {
        onceOn("id=\"25\"", [this] {
            EXPECT_EQ(plugin->Stop(0), 0);
            // Set while the press is still inside its callback, so the flood must be silent as
            // soon as the nested Stop returns.
            ended = true;
        });
        const Traffic traffic = startTraffic();
        EXPECT_EQ(send("help_tile_btn_OnPress"), 0);
        EXPECT_EQ(host.stops(), round);
        EXPECT_TRUE(agent->awaitClose());
    }
}

TEST_F(Threads, TheHostMayGoOnFromItsStopCallback) {
    start();
    // The first stop notification starts the plug-in again. The second, caused by the Unregister
    // below, calls Unregister once more from inside it.
    host.onStop = [this] { EXPECT_EQ(host.stops() == 1 ? plugin->Start() : plugin->Unregister(), 0); };
    EXPECT_EQ(plugin->Stop(0), 0);
    ASSERT_TRUE(agent->accept());
    EXPECT_EQ(agent->receive(), greeting);
    agentSends("");
    EXPECT_THAT(press("rem_done_btn").requests, ElementsAre(action(2, -1)));

    EXPECT_EQ(plugin->Unregister(), 0);
    EXPECT_EQ(host.stops(), 2);
    EXPECT_TRUE(agent->awaitClose());
}

TEST_F(Threads, UnregisterEndsTheLinkOfAHostThatAlwaysRestarts) {
    start();
    host.onStop = [this] {
        EXPECT_EQ(plugin->Start(), 0);
        // Accepts the restarted link inside the callback, so awaitClose below concerns the new
        // connection, which Unregister ends without a second notification.
        EXPECT_TRUE(agent->accept());
    };
    EXPECT_EQ(plugin->Unregister(), 0);
    EXPECT_EQ(host.stops(), 1);
    EXPECT_TRUE(agent->awaitClose());
}

TEST_F(Threads, NoCallFromInsideAnotherLeavesAThreadBehind) {
    const std::function<void()> calls[] = {
        [this] { plugin->Start(); },
        [this] { plugin->Stop(0); },
        [this] { plugin->Unregister(); },
        [this] { plugin->Unregister(), plugin->Start(); },
        [this] { plugin->Unregister(), plugin->Register("again", kPluginId, &host, &host), plugin->Start(); },
    };
    // Linux keeps one entry per thread of the process in this folder, so the distance is the
    // number of threads.
    const auto threads = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}); };
    std::thread([] {}).join(); // A sanitizer starts a thread of its own with the first.
    agent.emplace(test::kAgentPort, 1000);
    std::optional<ptrdiff_t> idle;
    for (const char* trigger :
         {"type=\"setup\"", "#449", kStartRecord, "eventnotification", "event=\"action\"", kStopRecord}) {
        for (const auto& call : calls) {
            SCOPED_TRACE(testing::Message() << trigger << ", call " << &call - calls);
            load();
            // Measured once, after the first load and before any start. All 30 pairs of trigger
            // and call are compared with this number.
            idle = idle.value_or(threads());
            reactions = 0;
            onceOn(trigger, call);
            // Results are ignored here, because the nested call may already have stopped or
            // unregistered the plug-in. The sequence only has to reach each trigger once.
            plugin->Start();
            send("rem_done_btn_OnPress");
            plugin->Unregister();
            plugin->Start();
            plugin.reset();
            EXPECT_EQ(reactions, 1);
            // Polled, since a thread that is ending may still be listed for a moment.
            EXPECT_TRUE(test::eventually([&] { return threads() <= idle; }));
        }
    }
}

} // namespace
} // namespace e2e
