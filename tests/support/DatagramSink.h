// The receiving end of the system log or the journal.
#pragma once

#include "UniqueFd.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

/// A local datagram socket that keeps what it receives. It reads all the time, because senders block on a full queue.
class DatagramSink {
public:
    explicit DatagramSink(std::filesystem::path path);
    ~DatagramSink();

    /// Every datagram whose send has returned, in order.
    std::vector<std::string> received();

private:
    void drain();

    std::filesystem::path m_path;
    UniqueFd m_socket;
    std::mutex m_mutex;
    std::vector<std::string> m_received;
    std::jthread m_reader;
};

} // namespace test
