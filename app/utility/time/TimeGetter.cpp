/*
 * Answers the library's clock interface with TimeUtility's current Unix milliseconds.
 */
#include "app/utility/time/TimeGetter.h"

#include "app/utility/time/TimeUtility.h"

namespace Tamsine {

std::int64_t TimeGetter::GetUnixMillis() { return TimeUtility::GetCurrentUnixTimestampMillis(); }

}  // namespace Tamsine
