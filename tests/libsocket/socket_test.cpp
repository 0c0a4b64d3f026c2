#include "socket.h"

#include "LogCapture.h"
#include "Owner.h"
#include "Sandbox.h"
#include "Spawn.h"

#include <future>
#include <netinet/in.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::StartsWith;

using Handle = Owner<socket_handle, socket_close>;
using Socket = test::Sandboxed;
using SocketAsRoot = test::Sandboxed;

// Below the range from which the system picks local ports.
constexpr char kPort[] = "6010";

Handle create(int domain, int type = SOCK_STREAM) {
    socket_handle* handle = nullptr;
    EXPECT_EQ(socket_create(domain, type, &handle), 0);
    return Handle{handle};
}

Handle listenOn(int domain, const char* host) {
    Handle listener = create(domain);
    EXPECT_EQ(socket_set_reuseaddr(listener.get()), 0);
    EXPECT_EQ(socket_bind(listener.get(), domain, host, kPort), 0);
    EXPECT_EQ(socket_listen(listener.get(), 4), 0);
    return listener;
}

Handle acceptFrom(const Handle& listener) {
    socket_handle* handle = nullptr;
    EXPECT_EQ(socket_accept(listener.get(), &handle), 0);
    return Handle{handle};
}

struct Connection {
    explicit Connection(int domain = AF_INET, const char* host = "127.0.0.1")
        : listener(listenOn(domain, host)), client(create(domain)) {
        EXPECT_EQ(socket_connect(client.get(), domain, host, kPort), 0);
        server = acceptFrom(listener);
    }

    Handle listener;
    Handle client;
    Handle server;
};

TEST_F(Socket, StreamsCarryBytesUntilThePeerCloses) {
    const size_t descriptors = test::openDescriptors();
    for (const auto& [domain, host] : {std::pair{AF_INET, "127.0.0.1"}, {AF_INET6, "::1"}, {AF_UNIX, "local"}}) {
        SCOPED_TRACE(host);
        Connection link{domain, host};
        EXPECT_EQ(link.server->domain, domain);
        EXPECT_EQ(fcntl(socket_get_fd(link.client.get()), F_GETFD), FD_CLOEXEC);

        char buffer[16] = "";
        EXPECT_EQ(socket_send(link.client.get(), "hello", 5), 5);
        EXPECT_EQ(socket_recv(link.server.get(), buffer, sizeof buffer), 5);
        EXPECT_STREQ(buffer, "hello");

        link.server.reset();
        EXPECT_EQ(socket_recv(link.client.get(), buffer, sizeof buffer), -6);

        // SIGPIPE would end this process.
        signal(SIGPIPE, SIG_DFL);
        EXPECT_TRUE(test::eventually([&] { return socket_send(link.client.get(), "x", 1) == -6; }));
        EXPECT_EQ(socket_send(link.client.get(), "x", 1), -6);
        EXPECT_EQ(signal(SIGPIPE, SIG_DFL), SIG_DFL);
    }
    EXPECT_EQ(test::openDescriptors(), descriptors);
}

TEST_F(Socket, ShutdownEndsAReceiveOnAnotherThread) {
    const Connection link;
    auto received = std::async(std::launch::async, [&] {
        char byte = 0;
        return socket_recv(link.client.get(), &byte, 1);
    });
    EXPECT_EQ(socket_shutdown(link.client.get(), SHUT_RDWR), 0);
    EXPECT_EQ(received.get(), -6);
}

TEST_F(Socket, AnEmptyDatagramIsNoDisconnection) {
    const Handle receiver = create(AF_INET, SOCK_DGRAM);
    const Handle sender = create(AF_INET, SOCK_DGRAM);
    ASSERT_EQ(socket_bind(receiver.get(), AF_INET, nullptr, kPort), 0);
    ASSERT_EQ(socket_connect(sender.get(), AF_INET, "127.0.0.1", kPort), 0);
    ASSERT_EQ(send(sender->fd, "", 0, 0), 0);
    char byte = 0;
    EXPECT_EQ(socket_recv(receiver.get(), &byte, 1), 0);
}

TEST_F(Socket, BadArgumentsAndSystemErrorsHaveTheirCodes) {
    socket_handle* none = nullptr;
    EXPECT_EQ(socket_create(7, SOCK_STREAM, &none), -3);
    EXPECT_EQ(socket_create(AF_INET, SOCK_RAW, &none), -3);
    EXPECT_EQ(socket_create(AF_INET, SOCK_STREAM, nullptr), -3);
    EXPECT_EQ(none, nullptr);

    const struct {
        int domain;
        const char* host;
        const char* port;
        int connectResult;
        int bindResult;
    } cases[] = {
        {AF_INET6, "::1", kPort, -2, -2},
        {AF_UNIX, "local", nullptr, -2, -2},
        {7, "127.0.0.1", kPort, -1, -1},
        {AF_INET, "127.0.0.1", "", -3, -3},
        {AF_INET, "127.0.0.1", "no-such-service", -3, -3},
        {AF_INET, "", kPort, -3, 0},
        {AF_INET, "127.0.0.1", kPort, -8, 0},
        {AF_INET, "127.0.0.1", "80", -8, -4},
        {AF_INET, "192.0.2.1", kPort, -9, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(socket_connect(create(AF_INET).get(), c.domain, c.host, c.port), c.connectResult);
        EXPECT_EQ(socket_bind(create(AF_INET).get(), c.domain, c.host, c.port), c.bindResult);
    }

    const Connection link;
    EXPECT_EQ(socket_bind(create(AF_INET).get(), AF_INET, "127.0.0.1", kPort), -5);
    char byte = 0;
    EXPECT_EQ(socket_recv(link.client.get(), &byte, 0), -3);
    EXPECT_EQ(socket_recv(link.client.get(), &byte, -1), -3);
    EXPECT_EQ(socket_send(link.client.get(), &byte, 0), -3);
    EXPECT_EQ(socket_send(nullptr, &byte, 1), -3);
    EXPECT_EQ(socket_shutdown(nullptr, SHUT_RDWR), -1);
}

TEST_F(Socket, NonBlockingCallsSayTryAgain) {
    const Handle client = create(AF_INET);
    ASSERT_EQ(socket_set_nonblocking(client.get()), 0);
    ASSERT_EQ(socket_connect(client.get(), AF_INET, "127.0.0.1", kPort), -11);
    pollfd outcome{.fd = client->fd, .events = POLLOUT, .revents = 0};
    ASSERT_EQ(poll(&outcome, 1, std::chrono::milliseconds(test::kDeadline).count()), 1);
    EXPECT_EQ(socket_get_error(client.get()), -8);
    EXPECT_EQ(socket_get_error(client.get()), 0);

    const Handle listener = listenOn(AF_INET, nullptr);
    ASSERT_EQ(socket_set_nonblocking(listener.get()), 0);
    socket_handle* none = nullptr;
    EXPECT_EQ(socket_accept(listener.get(), &none), -11);
    EXPECT_EQ(none, nullptr);
}

TEST_F(Socket, ALocalSocketFileBelongsToTheHandleThatBoundIt) {
    test::writeFile("file", "kept");
    EXPECT_EQ(socket_bind(create(AF_UNIX).get(), AF_UNIX, "file", nullptr), -3);
    EXPECT_EQ(socket_bind(create(AF_UNIX).get(), AF_UNIX, "file/below", nullptr), -1);
    EXPECT_EQ(test::readFile("file"), "kept");

    ASSERT_EQ(mknod("server", S_IFSOCK | S_IRWXU, 0), 0);
    Connection link{AF_UNIX, "server"};
    link.client.reset();
    link.server.reset();

    Handle boundClient = create(AF_UNIX);
    ASSERT_EQ(socket_bind(boundClient.get(), AF_UNIX, "client", nullptr), 0);
    ASSERT_EQ(socket_connect(boundClient.get(), AF_UNIX, "server", nullptr), 0);
    boundClient.reset();
    EXPECT_FALSE(fs::exists("client"));
    EXPECT_TRUE(fs::is_socket("server"));

    link.listener.reset();
    EXPECT_FALSE(fs::exists("server"));
}

TEST_F(Socket, ALongLocalPathIsCut) {
    const std::string cut(103, 'p');
    {
        const Connection link{AF_UNIX, std::string(150, 'p').c_str()};
        EXPECT_EQ(reinterpret_cast<const sockaddr_un&>(link.client->addr).sun_path, cut);
        EXPECT_TRUE(fs::is_socket(cut));
    }
    EXPECT_FALSE(fs::exists(cut));
}

TEST_F(Socket, NamesTheProcessBehindAnAcceptedConnection) {
    Connection link;
    uint16_t clientPort = 0;
    ASSERT_EQ(socket_get_local_port(link.client.get(), &clientPort), 0);
    uint16_t port = 0;
    ASSERT_EQ(socket_get_local_port(link.server.get(), &port), 0);
    EXPECT_EQ(port, 6010);

    // The client's end goes to a child. A later child, which is looked at first, holds the server's end.
    const auto startHolder = [](const Handle& handle) {
        platform::Spawner spawner;
        posix_spawn_file_actions_adddup2(spawner.actions(), handle->fd, STDIN_FILENO);
        const char* argv[] = {"/bin/sleep", "100", nullptr};
        return spawner.start(argv);
    };
    const pid_t holder = startHolder(link.client);
    link.client.reset();
    startHolder(link.server);

    wk_process_info process{};
    // The kernel completes an exec a moment after it lets the parent go on.
    ASSERT_TRUE(
        test::eventually([&] { return fs::equivalent("/proc/" + std::to_string(holder) + "/exe", "/bin/sleep"); }));
    ASSERT_EQ(socket_get_peer_process_info(link.server.get(), &process, &port), 0);
    EXPECT_EQ(process.pid, holder);
    EXPECT_EQ(process.path, fs::canonical("/bin/sleep"));
    EXPECT_EQ(port, clientPort);

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(socket_get_peer_process_info(link.server.get(), &process, &port), -1);
}

TEST_F(Socket, PortsAndPeersAreForIpv4StreamsOnly) {
    const test::LogCapture log;
    uint16_t port = 0;
    wk_process_info process{};
    socket_handle closed{};
    closed.fd = -1;
    EXPECT_EQ(socket_get_local_port(create(AF_INET6).get(), &port), -3);
    EXPECT_EQ(socket_get_local_port(&closed, &port), -3);
    EXPECT_EQ(socket_get_peer_process_info(create(AF_INET, SOCK_DGRAM).get(), &process, &port), -3);
    EXPECT_EQ(socket_get_peer_process_info(create(AF_INET).get(), nullptr, &port), -3);
    EXPECT_THAT(log.records(), ElementsAre("error socket_get_local_port: Unsupported peer socket family (" +
                                               std::to_string(AF_INET6) + ")",
                                           "error socket_get_local_port: Invalid socket_desc",
                                           "error socket_get_peer_process_info: Expected peer socket(TCP)",
                                           "error socket_get_peer_process_info: Invalid input parameter"));
}

TEST_F(SocketAsRoot, IcmpSocketsPingWhereTheSystemAllowsIt) {
    socket_handle* created = nullptr;
    EXPECT_EQ(socket_create_icmp(&created), -4);
    test::writeFile("/proc/sys/net/ipv4/ping_group_range", "0 0");
    ASSERT_EQ(socket_create_icmp(&created), 0);
    const Handle icmp{created};

    std::string packet = test::fromHex("08 00 0000 0000 0001");
    ASSERT_EQ(socket_connect(icmp.get(), AF_INET, "127.0.0.1", "0"), 0);
    ASSERT_EQ(socket_send(icmp.get(), packet.data(), packet.size()), 8);
    ASSERT_EQ(socket_recv(icmp.get(), packet.data(), 8), 8);
    EXPECT_EQ(packet[0], 0) << "an echo reply";
}

TEST(SocketError, OnlyKnownCodesHaveATextOfTheirOwn) {
    const test::LogCapture log;
    EXPECT_STREQ(socketErrCode2Str(0), "Success");
    EXPECT_STREQ(socketErrCode2Str(socketErrnoToCode(ECONNRESET)), "Connection Aborted");
    EXPECT_STREQ(socketErrCode2Str(socketErrnoToCode(-EIO)), "Generic Error");
    EXPECT_STREQ(socketErrCode2Str(-12), "No Memory");
    EXPECT_STREQ(socketErrCode2Str(1), "Default string");
    EXPECT_THAT(log.records(), ElementsAre(StartsWith("warn socketErrCode2Str: Error mapping code(1) to string: ")));
}

} // namespace
