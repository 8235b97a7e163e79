/*
 * Judges a release time against the clock at each call, so false can later become true.
 */
#include "app/master/RepositoryUtility.h"

#include "app/utility/time/TimeUtility.h"

namespace Tamsine::Master {

bool RepositoryUtility::CheckRelease(std::int64_t releaseTime) {
    return TimeUtility::GetCurrentUnixTimestampMillis() > releaseTime;
}

}  // namespace Tamsine::Master
