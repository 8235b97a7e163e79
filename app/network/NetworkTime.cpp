#include "app/network/NetworkTime.h"

#include "app/utility/TimeUtility.h"

namespace Tamsine {

std::int64_t NetworkTime::GetCurrentUnixTimestampMillis() { return TimeUtility::GetCurrentUnixTimestampMillis(); }

}  // namespace Tamsine
