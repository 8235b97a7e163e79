#pragma once

#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"

namespace Tamsine {

// The short Japanese texts screens show for dates and durations. Relative texts read the current
// time from TimeUtility::UtcNow, so they follow the server clock. A date tagged Local is used as
// it is; any other is taken as UTC and converted to the device's time zone. Numbers are the floor
// of the totals they stand for.
class TimeExtension {
public:
    // "HH:mm", "yyyy/M/d HH:mm" and "yyyy/M/d" in the current culture.
    static std::string FormatTime(Engine::DateTime date);
    static std::string FormatDateTime(Engine::DateTime date);
    static std::string FormatDate(Engine::DateTime date);
    // "yyyy/M/d (ddd)", with " HH:mm" after it when withTime, always with the Japanese weekday names.
    static std::string FormatDateWithWeek(Engine::DateTime date, bool withTime = false);
    // "金曜日".
    static std::string ToJapaneseDayOfWeek(Engine::DateTime dateTime);

    // date - UtcNow <= range, without converting either: also true for dates already past.
    static bool IsTimeLeft(Engine::DateTime date, Engine::TimeSpan range);

    // "5分前", "3時間前", or for a date more than a second ahead the remaining text with "後".
    static std::string ToHowLongAgoString(Engine::DateTime date);
    // "3日", "5時間", "12分", "1分未満", "0秒" once past.
    static std::string ToRemainingTimeString(Engine::DateTime date);
    // "今日", "昨日", "3日前" by calendar day, or the remaining text with "後" for a later day.
    static std::string ToHowManyDaysAgo(Engine::DateTime date);
    // "2024/5/5 18:00まで" when more than a day is left (unless isRemain), else "あと3時間"; "0秒"
    // once past.
    static std::string ToRemainingTimeOverDayDateTimeString(Engine::DateTime date, bool isRemain = false);

    // "2日間", "5時間", "30分間", "0分間". OverflowException for a span beyond TimeSpan's range.
    static std::string ToTerm(std::int64_t milliseconds);
    static std::string ToTerm(Engine::TimeSpan span);
};

}  // namespace Tamsine
