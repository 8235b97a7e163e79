#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace LocalServer {

// The server's notion of now, for token expiry and rental terms. Handlers read it from their own
// threads, so every implementation is thread-safe.
class ServerClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~ServerClock() = default;
    virtual TimePoint Now() const = 0;

    std::int64_t NowUnixMilliseconds() const;
};

// The machine's UTC clock.
class SystemServerClock final : public ServerClock {
public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

// A clock that moves only when a test says so.
class ManualServerClock final : public ServerClock {
public:
    // 2026-01-01 00:00:00 UTC, the same start as the engine's test clock.
    static constexpr std::int64_t DefaultUnixMilliseconds = 1767225600000LL;

    explicit ManualServerClock(std::int64_t unixMilliseconds = DefaultUnixMilliseconds)
        : unixMilliseconds_(unixMilliseconds) {}

    TimePoint Now() const override;
    void SetUnixMilliseconds(std::int64_t unixMilliseconds) { unixMilliseconds_.store(unixMilliseconds); }
    void Advance(std::chrono::milliseconds by) { unixMilliseconds_.fetch_add(by.count()); }

private:
    std::atomic<std::int64_t> unixMilliseconds_;
};

}  // namespace LocalServer
