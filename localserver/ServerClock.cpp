/*
 * Converts clock readings to whole Unix milliseconds, dropping any fraction, and lets the manual
 * clock answer from an atomically loaded millisecond count.
 */
#include "localserver/ServerClock.h"

namespace LocalServer {

std::int64_t ServerClock::NowUnixMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
}

ServerClock::TimePoint ManualServerClock::Now() const {
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(unixMilliseconds_.load())));
}

}  // namespace LocalServer
