// The owner of a file descriptor.
#pragma once

#include <unistd.h>
#include <utility>

class UniqueFd {
public:
    UniqueFd() = default;
    /// Takes over `fd`. A negative value, as a failed `open` gives, makes an empty owner.
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        UniqueFd taken{std::move(other)};
        std::swap(m_fd, taken.m_fd);
        return *this;
    }
    ~UniqueFd() { close(); }

    explicit operator bool() const { return m_fd >= 0; }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

    /// Closes now. False when the system reports an error, which after writing means that data may be lost.
    bool close() { return m_fd < 0 || ::close(release()) == 0; }

private:
    int m_fd = -1;
};
