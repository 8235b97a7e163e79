// Date, time and duration format strings.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/CultureInfo.h"
#include "engine/core/FormatInternal.h"
#include "engine/core/TimeZoneInfo.h"

namespace Engine::FormatDetail {
namespace {

constexpr int FractionDigits = 7;
// FractionScale[n] is 10 to the power n. Dividing a seven-digit tick fraction by FractionScale[7 -
// count] leaves its first count digits.
constexpr std::int64_t FractionScale[FractionDigits + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// The width is a minimum: 5 at width 2 gives "05", and 123 at width 2 stays "123". Callers pass
// values that aren't negative, since zeros would go in front of a minus sign.
void AppendPadded(std::string& out, std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// The first `count` fraction digits; trailing zeros dropped when `trim`.
std::string FractionText(std::int64_t fractionTicks, int count, bool trim) {
    // Has to come before the table lookup below, where a larger count would make the index
    // negative.
    if (count > FractionDigits) ThrowInvalidFormat();
    std::string digits;
    // The division cuts and does not round: 1,239,999 ticks with count 3 give "123". The padding
    // restores leading zeros, so 50,000 ticks give "005".
    AppendPadded(digits, fractionTicks / FractionScale[FractionDigits - count], count);
    if (trim)
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Empty when trimming met nothing but zeros; the 'F' case in Render relies on that.
    return digits;
}

void AppendOffset(std::string& out, TimeSpan offset, int count) {
    // The sign is written from the offset itself because the minutes below are made absolute. An
    // offset of -3:30 is 210 minutes, which prints "-3" for count 1, "-03" for count 2 and
    // "-03:30" from count 3 on.
    out += offset < TimeSpan::Zero ? '-' : '+';
    const std::int64_t minutes = std::llabs(offset.Ticks() / TimeSpan::TicksPerMinute);
    if (count == 1) {
        out += std::to_string(minutes / 60);
        return;
    }
    AppendPadded(out, minutes / 60, 2);
    if (count >= 3) {
        out += ':';
        AppendPadded(out, minutes % 60, 2);
    }
}

// The offset a DateTime without its own offset prints with: zero for UTC, the local zone's
// otherwise.
TimeSpan ImpliedOffset(DateTime value) {
    if (value.Kind() == DateTimeKind::Utc) return TimeSpan::Zero;
    // A value of unspecified kind is taken as local time here.
    return TimeZoneInfo::Local().GetUtcOffset(DateTime::SpecifyKind(value, DateTimeKind::Local));
}

// Walks the pattern's tokens and appends the text for each one. An offset that is present is
// printed as given; the value is not shifted by it, so the caller must pass the clock time that
// belongs to that offset.
std::string Render(DateTime value, std::optional<TimeSpan> offset, std::string_view pattern,
                   const CultureInfo& culture) {
    const DateTimeFormatInfo& info = culture.DateTimeFormat();
    std::string out;
    const std::int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    ForEachDateToken(pattern, [&](const DateToken& token) {
        const int n = token.count;
        switch (token.letter) {
            case 0:
                out += token.literal;
                break;
            case 'y': {
                const int year = value.Year();
                // For the year 2005, "y" gives "5", "yy" gives "05", "yyyy" gives "2005" and five
                // letters give "02005".
                if (n == 1) out += std::to_string(year % 100);
                else if (n == 2) AppendPadded(out, year % 100, 2);
                else AppendPadded(out, year, n);
                break;
            }
            case 'M':
                // One or two letters print the number, three the abbreviated name, and four or
                // more the full name. Days below follow the same rule.
                if (n <= 2) AppendPadded(out, value.Month(), n);
                else out += n == 3 ? info.GetAbbreviatedMonthName(value.Month()) : info.GetMonthName(value.Month());
                break;
            case 'd':
                if (n <= 2) AppendPadded(out, value.Day(), n);
                else out += n == 3 ? info.GetAbbreviatedDayName(value.DayOfWeek()) : info.GetDayName(value.DayOfWeek());
                break;
            case 'h': {
                const int hour = value.Hour() % 12;
                // Hours 0 and 12 both print as 12, and 13 prints as 1. Runs longer than two
                // letters print like two, here and in the cases for hours, minutes and seconds
                // below.
                AppendPadded(out, hour == 0 ? 12 : hour, std::min(n, 2));
                break;
            }
            case 'H':
                AppendPadded(out, value.Hour(), std::min(n, 2));
                break;
            case 'm':
                AppendPadded(out, value.Minute(), std::min(n, 2));
                break;
            case 's':
                AppendPadded(out, value.Second(), std::min(n, 2));
                break;
            case 'f':
                out += FractionText(fraction, n, false);
                break;
            case 'F': {
                const std::string digits = FractionText(fraction, n, true);
                // With a zero fraction, "ss.FFF" would leave a dangling point, so the one already
                // written is taken back: 5 seconds print as "05", not "05.".
                if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                out += digits;
                break;
            }
            case 't': {
                const std::string_view designator = value.Hour() < 12 ? info.AMDesignator() : info.PMDesignator();
                out += n == 1 ? FirstCharacter(designator) : designator;
                break;
            }
            case 'z':
                AppendOffset(out, offset ? *offset : ImpliedOffset(value), n);
                break;
            case 'K':
                // A given offset wins over the kind, so a zero offset prints "+00:00" and not "Z".
                // An unspecified kind without an offset adds nothing.
                if (offset) AppendOffset(out, *offset, 3);
                else if (value.Kind() == DateTimeKind::Utc) out += 'Z';
                else if (value.Kind() == DateTimeKind::Local) AppendOffset(out, ImpliedOffset(value), 3);
                break;
            case 'g':
                out += info.EraName();
                break;
            case ':':
                out += info.TimeSeparator();
                break;
            case '/':
                out += info.DateSeparator();
                break;
        }
    });
    return out;
}

// Handles the letters 'c', 'g' and 'G'; anything other than the first two takes the 'G' path. For
// minus one and a half days with '.' as the culture's decimal separator, they give "-1.12:00:00",
// "-1:12:00:00" and "-1:12:00:00.0000000".
std::string TimeSpanStandard(TimeSpan value, char letter, const CultureInfo& culture) {
    const std::int64_t ticks = value.Ticks();
    const bool negative = ticks < 0;
    // Work on the magnitude; MinValue's magnitude still fits in unsigned arithmetic.
    const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(ticks) + 1 : static_cast<std::uint64_t>(ticks);
    const auto days = static_cast<std::int64_t>(magnitude / TimeSpan::TicksPerDay);
    const auto rest = static_cast<std::int64_t>(magnitude % TimeSpan::TicksPerDay);
    // rest is less than one day, so the hours need no remainder, while minutes and seconds do.
    const std::int64_t hours = rest / TimeSpan::TicksPerHour;
    const std::int64_t minutes = rest / TimeSpan::TicksPerMinute % 60;
    const std::int64_t seconds = rest / TimeSpan::TicksPerSecond % 60;
    const std::int64_t fraction = rest % TimeSpan::TicksPerSecond;
    std::string out;
    if (negative) out += '-';
    // This form ignores the culture: its points are fixed, and a fraction that isn't zero keeps
    // all seven digits.
    if (letter == 'c') {
        if (days != 0) out += std::to_string(days) + '.';
        AppendPadded(out, hours, 2);
        out += ':';
        AppendPadded(out, minutes, 2);
        out += ':';
        AppendPadded(out, seconds, 2);
        if (fraction != 0) {
            out += '.';
            AppendPadded(out, fraction, FractionDigits);
        }
        return out;
    }
    const std::string_view point = culture.NumberFormat().NumberDecimalSeparator();
    // The short form leaves out zero days and does not pad the hours; the long form writes both in
    // full.
    if (letter == 'g') {
        if (days != 0) out += std::to_string(days) + ':';
        out += std::to_string(hours);
    } else {
        out += std::to_string(days) + ':';
        AppendPadded(out, hours, 2);
    }
    out += ':';
    AppendPadded(out, minutes, 2);
    out += ':';
    AppendPadded(out, seconds, 2);
    if (letter == 'G') {
        out += point;
        AppendPadded(out, fraction, FractionDigits);
    } else if (fraction != 0) {
        // The fraction isn't zero here, so trimming leaves at least one digit after the separator.
        out += point;
        out += FractionText(fraction, FractionDigits, true);
    }
    return out;
}

}  // namespace

// Returns the pattern behind a standard letter, together with whether it must be rendered in the
// invariant culture and whether the value must first be moved to UTC. An unknown letter gives
// nullopt, which FormatDateTime turns into an exception.
std::optional<StandardDatePattern> ExpandStandardDateFormat(char letter, const CultureInfo& culture, bool isOffset) {
    const DateTimeFormatInfo& info = culture.DateTimeFormat();
    const auto join = [](std::string_view a, std::string_view b) { return std::string(a) + ' ' + std::string(b); };
    switch (letter) {
        case 'd': return StandardDatePattern{std::string(info.ShortDatePattern())};
        case 'D': return StandardDatePattern{std::string(info.LongDatePattern())};
        case 'f': return StandardDatePattern{join(info.LongDatePattern(), info.ShortTimePattern())};
        case 'F': return StandardDatePattern{std::string(info.FullDateTimePattern())};
        case 'g': return StandardDatePattern{join(info.ShortDatePattern(), info.ShortTimePattern())};
        case 'G': return StandardDatePattern{join(info.ShortDatePattern(), info.LongTimePattern())};
        case 'm': case 'M': return StandardDatePattern{std::string(info.MonthDayPattern())};
        case 'y': case 'Y': return StandardDatePattern{std::string(info.YearMonthPattern())};
        case 't': return StandardDatePattern{std::string(info.ShortTimePattern())};
        case 'T': return StandardDatePattern{std::string(info.LongTimePattern())};
        case 'o': case 'O':
            // The separators are quoted so that they stay literal; a bare ':' or '/' would be
            // replaced by the culture's own separator.
            return StandardDatePattern{isOffset ? "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz"
                                                : "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK",
                                       true};
        // "GMT" is literal text. Only a value with an offset is moved to UTC for it; a plain
        // DateTime prints its clock time unchanged. The 'u' format and its 'Z' work the same way.
        case 'r': case 'R': return StandardDatePattern{"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", true, isOffset};
        case 's': return StandardDatePattern{"yyyy'-'MM'-'dd'T'HH':'mm':'ss", true};
        case 'u': return StandardDatePattern{"yyyy'-'MM'-'dd HH':'mm':'ss'Z'", true, isOffset};
        case 'U':
            // A value with an offset has no 'U' format, so the letter ends up as an invalid
            // format.
            if (isOffset) return std::nullopt;
            return StandardDatePattern{std::string(info.FullDateTimePattern()), false, true};
        default: return std::nullopt;
    }
}

std::string FormatDateTime(DateTime value, std::optional<TimeSpan> offset, std::string_view format,
                           const CultureInfo& culture) {
    // The default form is the short date and long time, with the offset added for values that
    // carry one.
    if (format.empty()) {
        const DateTimeFormatInfo& info = culture.DateTimeFormat();
        std::string pattern = std::string(info.ShortDatePattern()) + ' ' + std::string(info.LongTimePattern());
        if (offset) pattern += " zzz";
        return Render(value, offset, pattern, culture);
    }
    // Length alone decides: one character is a standard format, and anything longer is a custom
    // pattern.
    if (format.size() > 1) return Render(value, offset, format, culture);

    const auto standard = ExpandStandardDateFormat(format[0], culture, offset.has_value());
    if (!standard) ThrowInvalidFormat();
    if (standard->toUniversal) {
        if (offset) {
            // The ticks are clock time, so taking the offset away gives UTC: 12:00 at +09:00
            // becomes 03:00. The offset must be zeroed along with it, or the pattern could print
            // the old one beside the new time.
            value = DateTime(value.Ticks() - offset->Ticks(), DateTimeKind::Utc);
            offset = TimeSpan::Zero;
        } else {
            value = value.ToUniversalTime();
        }
    }
    return Render(value, offset, standard->pattern, standard->invariant ? CultureInfo::InvariantCulture() : culture);
}

// Empty and single-letter formats go to TimeSpanStandard; longer ones are custom patterns handled
// here. Custom patterns write no sign, so one hour and minus one hour give the same text.
std::string FormatTimeSpan(TimeSpan value, std::string_view format, const CultureInfo& culture) {
    if (format.empty()) return TimeSpanStandard(value, 'c', culture);
    if (format.size() == 1) {
        switch (format[0]) {
            case 'c': case 't': case 'T': return TimeSpanStandard(value, 'c', culture);
            case 'g': return TimeSpanStandard(value, 'g', culture);
            case 'G': return TimeSpanStandard(value, 'G', culture);
            // A lone specifier such as "h" is therefore rejected and not read as a custom pattern.
            default: ThrowInvalidFormat();
        }
    }
    const std::int64_t ticks = value.Ticks();
    // Negating in unsigned arithmetic avoids overflow for the smallest value, which has no
    // positive counterpart in int64.
    const std::uint64_t magnitude = ticks < 0 ? ~static_cast<std::uint64_t>(ticks) + 1 : static_cast<std::uint64_t>(ticks);
    const auto days = static_cast<std::int64_t>(magnitude / TimeSpan::TicksPerDay);
    const auto rest = static_cast<std::int64_t>(magnitude % TimeSpan::TicksPerDay);
    std::string out;
    ForEachDateToken(format, [&](const DateToken& token) {
        const int n = token.count;
        switch (token.letter) {
            case 0:
                // Stricter than dates: plain characters must be quoted, and ':' is refused as
                // well, so "hh':'mm" works where "hh:mm" throws.
                if (!token.quoted) ThrowInvalidFormat();
                out += token.literal;
                break;
            case 'd':
                // Eight digits hold the largest possible day count, 10,675,199.
                if (n > 8) ThrowInvalidFormat();
                AppendPadded(out, days, n);
                break;
            case 'h':
            case 'm':
            case 's': {
                if (n > 2) ThrowInvalidFormat();
                // Each unit is what remains after the larger ones: 26 hours print as 1 for 'd' and
                // 2 for 'h', and a pattern without 'd' loses the day.
                const std::int64_t unit = token.letter == 'h'   ? rest / TimeSpan::TicksPerHour
                                          : token.letter == 'm' ? rest / TimeSpan::TicksPerMinute % 60
                                                                : rest / TimeSpan::TicksPerSecond % 60;
                AppendPadded(out, unit, n);
                break;
            }
            case 'f':
            case 'F':
                // A zero fraction adds nothing for 'F', but unlike in Render a point written
                // before it stays.
                out += FractionText(rest % TimeSpan::TicksPerSecond, n, token.letter == 'F');
                break;
            default:
                ThrowInvalidFormat();
        }
    });
    return out;
}

}  // namespace Engine::FormatDetail
