/*
 * Relays TimeUtility's clock in Unix milliseconds, without storing or adjusting it.
 */
#include "app/network/NetworkTime.h"

#include "app/utility/time/TimeUtility.h"

namespace Tamsine {

std::int64_t NetworkTime::GetCurrentUnixTimestampMillis() { return TimeUtility::GetCurrentUnixTimestampMillis(); }

}  // namespace Tamsine
