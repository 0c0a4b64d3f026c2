// The text of the posture logger's lines. Private to the logger.
#pragma once

#include <cstdint>
#include <string_view>

/// Where a record comes from, and how much it matters.
struct LogOrigin {
    uint32_t level;
    const char* file;
    const char* function;
    int line;
};

/// "[time][application]Function: f Thread Id: 0xT File: x Line: n Level: name :: chunk", for this moment and thread.
/// Each of its views is followed by a NUL byte.
class LogLine {
public:
    /// Terminator included.
    static constexpr size_t kSize = 4096;

    /// The chunk is as much of `message` as fits.
    LogLine(std::string_view application, const LogOrigin& origin, std::string_view message);

    std::string_view whole() const { return from(0); }
    std::string_view headerAndChunk() const { return from(m_headerStart); }
    std::string_view chunk() const { return from(m_chunkStart); }

private:
    std::string_view from(size_t start) const { return {m_text + start, m_length - start}; }
    void append(std::string_view text);
    void appendNumber(long long number, int base);

    char m_text[kSize];
    size_t m_length = 0;
    size_t m_headerStart = 0;
    size_t m_chunkStart = 0;
};
