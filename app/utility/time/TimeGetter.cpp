#include "app/utility/TimeGetter.h"

#include "app/utility/TimeUtility.h"

namespace Tamsine {

std::int64_t TimeGetter::GetUnixMillis() { return TimeUtility::GetCurrentUnixTimestampMillis(); }

}  // namespace Tamsine
