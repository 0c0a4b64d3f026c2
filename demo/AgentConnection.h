// The agent's end of the link: a listener on the loopback address, and records in frames.
#pragma once

#include "MsgTypes.h"
#include "RecordEncoding.h"
#include "UniqueFd.h"

#include <chrono>
#include <optional>

/// Empty, with `errno` set, when the port cannot be had.
UniqueFd listenOnLoopback(uint16_t port);

/// What every operation of a connection throws once the plug-in has gone.
struct Disconnected {};

struct Request {
    uint32_t type = MSG_INVALID_TYPE;
    std::string payload{};

    /// Nothing when the request holds another record.
    template <CodecRecord Record>
    std::optional<Record> as() const {
        Record record;
        return codec::decode(record, payload) == CODEC_OK ? std::optional(record) : std::nullopt;
    }
};

class AgentConnection {
public:
    /// Waits for a plug-in to connect.
    explicit AgentConnection(const UniqueFd& listener);

    void send(MsgType type, const std::string& payload = "");

    template <CodecRecord Record>
    void send(MsgType type, const Record& record) {
        std::string payload;
        codec::encode(record, payload);
        send(type, payload);
    }

    /// Waits for the next request.
    Request receive();
    /// Whether a request comes within `limit`.
    bool hasRequest(std::chrono::milliseconds limit);

private:
    void read(void* buffer, size_t size);

    UniqueFd m_socket;
};
