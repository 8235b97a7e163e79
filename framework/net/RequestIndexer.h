#pragma once

#include <cstdint>

namespace Brivel::Net {

// The process-wide source of request ids. Main thread only: the counter has no lock.
class RequestIndexer {
public:
    RequestIndexer() = delete;

    // 1, 2, 3, … up to 2^64 − 2, then 0, 1, …; 2^64 − 1 is never handed out. 0 elsewhere means
    // "no request", and it comes only after that wrap.
    static std::uint64_t Next();

    // The last id handed out; 0 at start. Never reset, not even between sessions.
    static inline std::uint64_t index = 0;
};

}  // namespace Brivel::Net
