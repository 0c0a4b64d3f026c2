#include "IpcWrap.h"

#include "CallLog.h"
#include "FakeAgent.h"
#include "LogCapture.h"
#include "wk_process.h"

#include <csignal>
#include <future>
#include <set>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;
using namespace test::wire;
using test::FakeAgent;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Clock = std::chrono::steady_clock;

constexpr size_t kLongestFrame = 0x500000;
/// A stop takes 100 ms. The rest is for a loaded machine, and still well short of the link's pauses.
constexpr auto kPromptly = 1500ms;

/// A message that no single send can take, because this also shrinks the socket buffers. Needs "AsRoot".
InterModuleMessage oversized(char filling = 'x') {
    test::writeFile("/proc/sys/net/ipv4/tcp_rmem", "4096 131072 131072");
    test::writeFile("/proc/sys/net/ipv4/tcp_wmem", "4096 131072 131072");
    return {.type = 1, .payload = std::string(1'000'000, filling)};
}

struct Observer final : IpcWrap::IObserver {
    void MessageHandler(const InterModuleMessage& message) override {
        thread = pthread_self();
        if (onMessage) {
            onMessage(message);
        }
        calls.add(std::to_string(message.type) + ":" + message.payload);
    }

    void EventHandler(IpcWrap::EVENT event) override {
        const char* const names[] = {"none", "connect", "disconnect", "timeout", "launch failed", "unavailable"};
        thread = pthread_self();
        calls.add(names[event]);
    }

    test::CallLog calls;
    std::function<void(const InterModuleMessage&)> onMessage;
    std::atomic<pthread_t> thread{};
};

class Link : public test::Sandboxed {
protected:
    void prepare() override { link.SetPort(test::kAgentPort); }

    void connect(FakeAgent& agent) {
        ASSERT_TRUE(link.Start(&observer));
        ASSERT_TRUE(agent.accept());
        ASSERT_THAT(observer.calls.take(1), ElementsAre("connect"));
    }

    void expectPromptStop() {
        const auto began = Clock::now();
        link.Stop();
        EXPECT_LT(Clock::now() - began, kPromptly);
        EXPECT_THAT(observer.calls.take(), IsEmpty());
    }

    Observer observer;
    IpcWrap link;
};

TEST_F(Link, FramesArriveWholeHoweverTheStreamIsCut) {
    FakeAgent agent;
    connect(agent);
    for (const char byte : test::fromHex("0b000000 01020000 610062")) {
        agent.sendBytes({&byte, 1});
        std::this_thread::sleep_for(2ms); // Lets the link see each byte alone.
    }
    agent.sendBytes(frame(2) + frame(3, "c"));
    EXPECT_THAT(observer.calls.take(3), ElementsAre(std::string("513:a\0b", 7), "2:", "3:c"));

    const std::string longest(kLongestFrame - 8, 'z');
    agent.send(4, longest);
    EXPECT_TRUE(observer.calls.take(1) == std::vector{"4:" + longest});

    EXPECT_TRUE(link.Send({.type = 0x09240065, .payload = "hi"}));
    EXPECT_EQ(agent.receive(), test::fromHex("0a000000 65002409 6869"));
}

TEST_F(Link, ABrokenStreamEndsTheConnectionAndAnotherFollows) {
    const struct {
        std::string bytes;
        std::string complaint;
        std::string code;
    } cases[] = {
        {raw32(0), "malformed ipc packet: length(0)", "-3 - Invalid Parameter"},
        {raw32(7), "malformed ipc packet: length(7)", "-3 - Invalid Parameter"},
        {raw32(kLongestFrame + 1), "malformed ipc packet: length(5242881)", "-3 - Invalid Parameter"},
        {raw32(0x80000008), "malformed ipc packet: length(-2147483640)", "-3 - Invalid Parameter"},
        {"\x08", "Failed to read packet length: -6 - Connection Aborted", "-6 - Connection Aborted"},
        {raw32(9) + raw32(1), "Failed to read packet data: -6 - Connection Aborted", "-6 - Connection Aborted"},
    };
    test::LogCapture log;
    FakeAgent agent;
    connect(agent);
    log.take();
    for (const auto& [bytes, complaint, code] : cases) {
        agent.sendBytes(bytes);
        agent.disconnect();
        ASSERT_TRUE(agent.accept());
        EXPECT_THAT(observer.calls.take(2), ElementsAre("disconnect", "connect"));
        EXPECT_THAT(log.take(),
                    ElementsAre("error _recv: " + complaint, "error _recvThread: _recv returned: " + code,
                                "debug _recvThread: socket_connect returned: 0 - Success, m_bConnected(True)"));
    }
}

TEST_F(Link, AnOutageIsReportedOnceAndTheAgentIsFoundAgain) {
    std::optional<FakeAgent> agent{std::in_place};
    connect(*agent);
    const size_t descriptors = test::openDescriptors();
    const auto began = Clock::now();
    agent.reset();
    EXPECT_THAT(observer.calls.take(2), ElementsAre("disconnect", "unavailable"));
    EXPECT_FALSE(link.Send({}));
    EXPECT_THAT(observer.calls.take(1, 30s), ElementsAre("timeout"));
    EXPECT_GT(Clock::now() - began, 10s);

    ASSERT_TRUE(agent.emplace().accept());
    EXPECT_THAT(observer.calls.take(1), ElementsAre("connect"));
    EXPECT_EQ(test::openDescriptors(), descriptors);
}

TEST_F(Link, AnAgentThatRunsWithoutListeningIsNotUnavailable) {
    std::filesystem::copy_file("/bin/sleep", "obc_vexaagentd");
    test::shell("./obc_vexaagentd 120 >/dev/null 2>&1 &"); // It ends with the sandbox.
    ASSERT_TRUE(test::eventually([] { return wk_is_process_running("obc_vexaagentd") == 0; }));
    const test::LogCapture log;
    ASSERT_TRUE(link.Start(&observer));
    const auto began = Clock::now();
    const std::string refused =
        "debug _recvThread: socket_connect returned: -8 - Connection refused, m_bConnected(False)";
    ASSERT_TRUE(test::eventually([&] { return std::ranges::count(log.records(), refused) >= 4; }, 20s));
    EXPECT_GT(Clock::now() - began, 3s);
    expectPromptStop();
}

TEST_F(Link, NeverConnectsToItselfAsRoot) {
    const char* range = "/proc/sys/net/ipv4/ip_local_port_range";
    const std::string usual = test::readFile(range);
    test::writeFile(range, "60010 60010");
    ASSERT_TRUE(link.Start(&observer));
    EXPECT_THAT(observer.calls.take(1), ElementsAre("unavailable"));
    // The table spells the port in hexadecimal.
    EXPECT_THAT(test::readFile("/proc/net/tcp"), testing::Not(testing::HasSubstr(":EA6A")));

    test::writeFile(range, usual);
    FakeAgent agent;
    ASSERT_TRUE(agent.accept());
    EXPECT_THAT(observer.calls.take(1), ElementsAre("connect"));
}

TEST_F(Link, StopIsPromptAndSilentInEveryStateAsRoot) {
    const InterModuleMessage message = oversized();
    expectPromptStop();
    {
        SCOPED_TRACE("pausing");
        ASSERT_TRUE(link.Start(&observer));
        observer.calls.take(1);
        expectPromptStop();
    }
    FakeAgent agent{test::kAgentPort, 0};
    {
        SCOPED_TRACE("in the middle of a frame");
        connect(agent);
        EXPECT_FALSE(link.Start(nullptr));
        agent.sendBytes(raw32(100));
        expectPromptStop();
        EXPECT_TRUE(agent.awaitClose());
    }
    {
        SCOPED_TRACE("sending to an agent that has stopped reading");
        connect(agent);
        auto sent = std::async(std::launch::async, [&] { return link.Send(message); });
        EXPECT_EQ(sent.wait_for(300ms), std::future_status::timeout);
        expectPromptStop();
        EXPECT_FALSE(sent.get());
    }
    {
        SCOPED_TRACE("connecting to an agent whose backlog is full");
        ASSERT_TRUE(link.Start(&observer));
        observer.calls.take(1);
        link.Stop();
        ASSERT_TRUE(link.Start(&observer));
        // State 02 is SYN_SENT.
        ASSERT_TRUE(
            test::eventually([] { return test::readFile("/proc/net/tcp").find(":EA6A 02") != std::string::npos; }));
        EXPECT_FALSE(link.Send({}));
        expectPromptStop();
    }
}

// Load can only make a stop slower, so one quick stop shows how long the steps of a pause are.
TEST_F(Link, StopWaitsForOneShortStepOfAPause) {
    EXPECT_TRUE(test::eventually([&] {
        link.Start(&observer);
        observer.calls.take(1);
        std::this_thread::sleep_for(20ms); // Lets the link begin its pause.
        const auto began = Clock::now();
        link.Stop();
        return Clock::now() - began < 150ms;
    }));
}

TEST_F(Link, AStalledSendFailsAndEndsTheConnectionAsRoot) {
    const InterModuleMessage message = oversized();
    const test::LogCapture log;
    FakeAgent agent;
    connect(agent);
    const auto began = Clock::now();
    EXPECT_FALSE(link.Send(message));
    EXPECT_GE(Clock::now() - began, 5s);
    EXPECT_THAT(log.records(), Contains("warn Send: socket_send returned: -11 - Try again, expected 1000008"));
    EXPECT_THAT(observer.calls.take(2), ElementsAre("disconnect", "connect"));
}

TEST_F(Link, LongFramesOfSeveralSendersStayWholeUnderSignalsAsRoot) {
    const InterModuleMessage messages[] = {oversized('a'), oversized('b'), oversized('c')};
    struct sigaction interrupting {};
    interrupting.sa_handler = [](int) {};
    sigaction(SIGUSR1, &interrupting, nullptr);
    FakeAgent agent;
    connect(agent);

    std::set<std::string> expected;
    std::vector<std::jthread> senders;
    std::vector<pthread_t> victims{observer.thread};
    for (const InterModuleMessage& message : messages) {
        expected.insert(frame(1, message.payload));
        victims.push_back(senders.emplace_back([&] { EXPECT_TRUE(link.Send(message)); }).native_handle());
    }
    const std::jthread signaller([&](const std::stop_token& stop) {
        for (; !stop.stop_requested(); std::this_thread::sleep_for(1ms)) {
            std::ranges::for_each(victims, [](pthread_t thread) { pthread_kill(thread, SIGUSR1); });
        }
    });
    EXPECT_TRUE((std::set{agent.receive(), agent.receive(), agent.receive()}) == expected);
    agent.send(1, "still there");
    EXPECT_THAT(observer.calls.take(1), ElementsAre("1:still there"));
}

TEST_F(Link, StartsAndStopsUnderAFloodLeaveNothingBehind) {
    FakeAgent agent;
    const size_t descriptors = test::openDescriptors();
    const std::jthread sender([&](const std::stop_token& stop) {
        for (; !stop.stop_requested(); std::this_thread::yield()) {
            link.Send({});
        }
    });
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(link.Start(&observer));
        ASSERT_TRUE(agent.accept());
        const std::jthread flood = agent.flood(frame(1, "x"));
        EXPECT_EQ(observer.calls.take(10).at(0), "connect");
        const std::jthread secondStop([&] { link.Stop(); });
        link.Stop();
        EXPECT_THAT(observer.calls.take(), testing::Each("1:x"));
    }
    EXPECT_THAT(observer.calls.take(), IsEmpty());
    agent.disconnect();
    EXPECT_EQ(test::openDescriptors(), descriptors);
}

TEST_F(Link, WhatTheObserverThrowsCostsOneMessage) {
    observer.onMessage = [](const InterModuleMessage& message) {
        if (message.type == 1) {
            throw 1;
        }
    };
    FakeAgent agent;
    connect(agent);
    agent.sendBytes(frame(1) + frame(2));
    EXPECT_THAT(observer.calls.take(1), ElementsAre("2:"));
}

TEST_F(Link, TheObserverMayStopTheLinkAndStartItAgain) {
    enum : uint32_t { kStop = 1, kRestart = 2, kUnheard = 3 };
    observer.onMessage = [&](const InterModuleMessage& message) {
        EXPECT_TRUE(link.IsReceiveThread());
        link.Stop();
        EXPECT_FALSE(link.Send({}));
        if (message.type == kRestart) {
            EXPECT_TRUE(link.Start(&observer));
            EXPECT_FALSE(link.Start(&observer));
        } else {
            std::this_thread::sleep_for(50ms); // Lets the other thread come while this call still runs.
        }
    };
    FakeAgent agent;
    connect(agent);
    EXPECT_FALSE(link.IsReceiveThread());

    agent.sendBytes(frame(kRestart) + frame(kUnheard));
    ASSERT_TRUE(agent.accept());
    EXPECT_THAT(observer.calls.take(2), ElementsAre("2:", "connect"));

    agent.sendBytes(frame(kStop) + frame(kUnheard));
    ASSERT_TRUE(agent.awaitClose());
    ASSERT_TRUE(link.Start(&observer));
    ASSERT_TRUE(agent.accept());
    EXPECT_THAT(observer.calls.take(2), ElementsAre("1:", "connect"));

    agent.sendBytes(frame(kStop) + frame(kUnheard));
    ASSERT_TRUE(agent.awaitClose());
    link.Stop();
    EXPECT_THAT(observer.calls.take(), ElementsAre("1:"));
}

TEST_F(Link, AForkedChildThatStopsOrExitsLeavesTheConnectionAlone) {
    FakeAgent agent;
    connect(agent);
    const pid_t child = fork();
    if (child == 0) {
        alarm(test::kDeadline.count());
        link.Stop();
        link.StopFor(&observer);
        link.StopAtExit();
        _exit(0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    agent.send(1);
    EXPECT_THAT(observer.calls.take(1), ElementsAre("1:"));
}

} // namespace
