#include "app/utility/time/TimeExtension.h"

#include <cmath>
#include <limits>

#include "app/utility/time/TimeUtility.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Exceptions.h"

namespace Tamsine {

using Engine::CultureInfo;
using Engine::DateTime;
using Engine::TimeSpan;

namespace {

const CultureInfo& Japanese() { return CultureInfo::GetCultureInfo("ja-JP"); }

// Local stays; Utc and Unspecified are taken as UTC.
DateTime ToLocal(DateTime date) { return date.ToLocalTime(); }

std::string Floor(double total) { return std::to_string(static_cast<long long>(std::floor(total))); }

}  // namespace

std::string TimeExtension::FormatTime(DateTime date) {
    return ToLocal(date).ToString("HH:mm", CultureInfo::CurrentCulture());
}

std::string TimeExtension::FormatDateTime(DateTime date) {
    return ToLocal(date).ToString("yyyy/M/d HH:mm", CultureInfo::CurrentCulture());
}

std::string TimeExtension::FormatDate(DateTime date) {
    return ToLocal(date).ToString("yyyy/M/d", CultureInfo::CurrentCulture());
}

std::string TimeExtension::FormatDateWithWeek(DateTime date, bool withTime) {
    return ToLocal(date).ToString(withTime ? "yyyy/M/d (ddd) HH:mm" : "yyyy/M/d (ddd)", Japanese());
}

std::string TimeExtension::ToJapaneseDayOfWeek(DateTime dateTime) {
    return ToLocal(dateTime).ToString("dddd", Japanese());
}

bool TimeExtension::IsTimeLeft(DateTime date, TimeSpan range) { return date - TimeUtility::UtcNow() <= range; }

std::string TimeExtension::ToHowLongAgoString(DateTime date) {
    const TimeSpan span = TimeUtility::LocalNow() - ToLocal(date);
    if (span.TotalSeconds() < -1) return ToRemainingTimeString(date) + "後";
    if (span.TotalMinutes() < 1) return "1分前";
    if (span.TotalHours() < 1) return Floor(span.TotalMinutes()) + "分前";
    return Floor(span.TotalHours()) + "時間前";
}

std::string TimeExtension::ToRemainingTimeString(DateTime date) {
    const TimeSpan span = ToLocal(date) - TimeUtility::LocalNow();
    if (span.TotalSeconds() < 0) return "0秒";
    if (span.TotalDays() > 1) return Floor(span.TotalDays()) + "日";
    if (span.TotalHours() > 1) return Floor(span.TotalHours()) + "時間";
    if (span.TotalMinutes() > 1) return Floor(span.TotalMinutes()) + "分";
    return "1分未満";
}

std::string TimeExtension::ToHowManyDaysAgo(DateTime date) {
    const DateTime today = TimeUtility::LocalNow().Date();
    const DateTime day = ToLocal(date).Date();
    const TimeSpan span = today - day;
    if (span.TotalSeconds() < -1) return ToRemainingTimeString(date) + "後";
    if (span.TotalDays() < 1) return "今日";
    if (span.TotalDays() < 2) return "昨日";
    return Floor(span.TotalDays()) + "日前";
}

std::string TimeExtension::ToRemainingTimeOverDayDateTimeString(DateTime date, bool isRemain) {
    const TimeSpan span = ToLocal(date) - TimeUtility::LocalNow();
    if (span.TotalSeconds() < 0) return "0秒";
    if (span.TotalDays() > 1 && !isRemain) return FormatDateTime(date) + "まで";
    return "あと" + ToRemainingTimeString(date);
}

std::string TimeExtension::ToTerm(std::int64_t milliseconds) {
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / TimeSpan::TicksPerMillisecond;
    if (milliseconds > limit || milliseconds < -limit)
        throw Engine::OverflowException("TimeSpan overflowed because the duration is too long.");
    return ToTerm(TimeSpan(milliseconds * TimeSpan::TicksPerMillisecond));
}

std::string TimeExtension::ToTerm(TimeSpan span) {
    if (span.TotalDays() > 1) return Floor(span.TotalDays()) + "日間";
    if (span.TotalHours() > 1) return Floor(span.TotalHours()) + "時間";
    if (span.TotalMinutes() > 1) return Floor(span.TotalMinutes()) + "分間";
    return "0分間";
}

}  // namespace Tamsine
