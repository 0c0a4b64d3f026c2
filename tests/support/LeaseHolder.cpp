/*
 * Forks a child that takes the lease and reports over a pipe, one byte for each attempt that it
 * finishes. The constructor waits for the first byte, and tookAgain() reads one later byte per
 * call. The child never returns from holdLease(), so the destructor kills it.
 */
#include "LeaseHolder.h"

#include "Sandbox.h"
#include "UniqueFd.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>

namespace test {

namespace {

[[noreturn]] void holdLease(const std::filesystem::path& path, int kind, LeaseHolder::OnBreak onBreak, int report) {
    // The system asks for the lease with SIGIO, which is taken here rather than handled.
    sigset_t breaks;
    sigemptyset(&breaks);
    sigaddset(&breaks, SIGIO);
    // Blocked before the lease exists, so that an early break stays pending for sigwait;
    // unblocked, SIGIO would end the process.
    requireInChild(sigprocmask(SIG_BLOCK, &breaks, nullptr) == 0);
    // The system grants a read lease only on a descriptor that is open for reading alone.
    const UniqueFd file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    const char taken = file && fcntl(file.get(), F_SETLEASE, kind) == 0 ? 'y' : 'n';
    requireInChild(write(report, &taken, 1) == 1);
    for (;;) {
        int signal = 0;
        requireInChild(sigwait(&breaks, &signal) == 0);
        // Giving the lease up lets the open that broke it go on.
        requireInChild(fcntl(file.get(), F_SETLEASE, F_UNLCK) == 0);
        // A new lease is refused while another process has the file open.
        while (onBreak == LeaseHolder::OnBreak::TakeAgain && fcntl(file.get(), F_SETLEASE, kind) != 0) {
            requireInChild(errno == EAGAIN);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        requireInChild(onBreak == LeaseHolder::OnBreak::GiveUp || write(report, &taken, 1) == 1);
    }
}

} // namespace

LeaseHolder::LeaseHolder(const std::filesystem::path& file, int kind, OnBreak onBreak) {
    int ends[2] = {};
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return;
    }
    m_reports = UniqueFd{ends[0]};
    UniqueFd writeEnd{ends[1]};
    m_process = fork();
    if (m_process == 0) {
        holdLease(file, kind, onBreak, writeEnd.get());
    }
    // With the parent's copy closed, the read below meets end of file if the child dies without
    // reporting, instead of waiting forever.
    writeEnd.close();
    char taken = 'n';
    m_holds = m_process > 0 && read(m_reports.get(), &taken, 1) == 1 && taken == 'y';
}

bool LeaseHolder::tookAgain() {
    pollfd report{m_reports.get(), POLLIN, 0};
    char taken = 'n';
    return poll(&report, 1, static_cast<int>(std::chrono::milliseconds(kDeadline).count())) == 1 &&
           read(m_reports.get(), &taken, 1) == 1 && taken == 'y';
}

LeaseHolder::~LeaseHolder() {
    if (m_process > 0) {
        kill(m_process, SIGKILL);
        // Reaps the child, which would otherwise stay a zombie.
        waitpid(m_process, nullptr, 0);
    }
}

} // namespace test
