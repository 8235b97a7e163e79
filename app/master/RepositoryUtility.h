#pragma once

#include <cstdint>

namespace Tamsine::Master {

class RepositoryUtility {
public:
    // Whether the server clock is past releaseTime (Unix milliseconds); at releaseTime itself it
    // is not yet. A time of 0 counts as released.
    static bool CheckRelease(std::int64_t releaseTime);
};

}  // namespace Tamsine::Master
