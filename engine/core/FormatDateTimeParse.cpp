// Reading dates and times back from text: exact patterns and ISO 8601.

#include <algorithm>
#include <cctype>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/core/CultureInfo.h"
#include "engine/core/DateTimeOffset.h"
#include "engine/core/FormatInternal.h"
#include "engine/core/TimeZoneInfo.h"

namespace Engine::FormatDetail {
namespace {

// Turns text into a ParsedDateTime, a clock reading plus an optional offset, and that into a
// DateTime or DateTimeOffset. ParseExactCore picks the pattern, MatchPattern cuts it into tokens,
// and MatchToken moves a Reader through the text while noting its finds in a Fields record, from
// which Resolve fills the gaps and checks the calendar. ParseLoose tries the ISO form first, which
// bypasses tokens and Fields, then the culture's own patterns. Text that does not match gives an
// empty optional, which ParseExactOrThrow turns into FormatException. The ParsedTo functions come
// last and let offset and styles shape the result.
constexpr int MaxOffsetMinutes = 14 * 60;

// The fields a pattern has matched so far; -1 where the pattern had no such part.
struct Fields {
    // Digits cannot give a negative number, so -1 does not clash with a parsed value. A specifier
    // that occurs twice overwrites the earlier result.
    int year = -1, month = -1, day = -1;
    int hour = -1, minute = -1, second = -1;
    std::int64_t fraction = 0;  // ticks
    bool twoDigitYear = false;
    int designator = -1;  // 0 AM, 1 PM
    int dayOfWeek = -1;
    std::optional<TimeSpan> offset;
    bool utc = false;
};

// A cursor over a string_view, so the text has to outlive it. Failed digit reads leave the
// position behind the digits they took, whereas the Match functions move on success alone. Callers
// drop the whole attempt after a failed read, so no rewinding is needed.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    std::string_view Rest() const { return text_.substr(pos_); }
    // Has no bounds check, and Rest would throw std::out_of_range from substr once the position
    // lies past the end. Callers skip one character, after Peek has shown it.
    void Skip(std::size_t n) { pos_ += n; }

    void SkipBlanks() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    // Between `minDigits` and `maxDigits` decimal digits; false too when the number is past int.
    bool Digits(int minDigits, int maxDigits, int& value) {
        std::int64_t v = 0;
        int count = 0;
        if (!Digits64(minDigits, maxDigits, v, count) || v > std::numeric_limits<int>::max()) return false;
        value = static_cast<int>(v);
        return true;
    }

    // The same into 64 bits; false when the number is past int64 (the digits are still read).
    bool Digits64(int minDigits, int maxDigits, std::int64_t& value, int& count) {
        constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
        value = 0;
        count = 0;
        bool fits = true;
        // Greedy up to `maxDigits`: a field of one or two digits facing "1130" reads 11 and leaves
        // "30" to the next token.
        while (count < maxDigits && !AtEnd() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            const int digit = text_[pos_] - '0';
            // Tests value * 10 + digit <= limit without forming the product, since signed overflow
            // is undefined. Once false, `fits` stays false and the loop merely moves past the
            // digits.
            if (fits && value > (limit - digit) / 10) fits = false;
            if (fits) value = value * 10 + digit;
            ++pos_;
            ++count;
        }
        return fits && count >= minDigits;
    }

    // Reads up to `maxDigits` digits and drops them: precision past what a value keeps.
    void SkipDigits(int maxDigits) {
        for (int count = 0; count < maxDigits && !AtEnd() && std::isdigit(static_cast<unsigned char>(text_[pos_]));
             ++count)
            ++pos_;
    }

    bool Match(std::string_view expected) {
        if (Rest().substr(0, expected.size()) != expected) return false;
        pos_ += expected.size();
        return true;
    }

    bool MatchIgnoreCase(std::string_view expected) {
        const std::string_view rest = Rest();
        // An empty name must not count as found: an empty AM designator would otherwise match
        // whatever text stands there.
        if (expected.empty() || rest.size() < expected.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(rest[i])) != std::tolower(static_cast<unsigned char>(expected[i])))
                return false;
        pos_ += expected.size();
        return true;
    }

    // The longest of the names that the text starts with; its index, or -1.
    template <std::size_t N>
    int MatchName(std::span<const std::string_view, N> names) {
        // Every name is tried from the same position, because one may begin another: with "Ma" and
        // "Mai" in the list, stopping at the first hit would leave the "i" of "Mai" behind.
        // Without a match `bestLength` is 0 and the position stays put.
        int best = -1;
        std::size_t bestLength = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const std::size_t before = pos_;
            if (MatchIgnoreCase(names[i]) && names[i].size() > bestLength) {
                best = static_cast<int>(i);
                bestLength = names[i].size();
            }
            pos_ = before;
        }
        pos_ += bestLength;
        return best;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// "+09:00", "+0900", "+09", or "+9" unless minutes are required.
bool ReadOffset(Reader& in, bool requireMinutes, TimeSpan& offset) {
    const char sign = in.Peek();
    if (sign != '+' && sign != '-') return false;
    in.Skip(1);
    int hours = 0, minutes = 0;
    // Two digits are taken when present, even where one would do: "+930" reads 93 and then fails
    // on the lone "0".
    if (!in.Digits(requireMinutes ? 2 : 1, 2, hours)) return false;
    if (in.Peek() == ':') {
        in.Skip(1);
        if (!in.Digits(2, 2, minutes)) return false;
    } else if (std::isdigit(static_cast<unsigned char>(in.Peek()))) {
        if (!in.Digits(2, 2, minutes)) return false;
    } else if (requireMinutes) {
        return false;
    }
    if (minutes > 59) return false;
    const int total = hours * 60 + minutes;
    // Checked on the unsigned sum: "14:00" gives 840 and passes, "14:01" gives 841 and fails.
    // Hours such as 99 are caught here too.
    if (total > MaxOffsetMinutes) return false;
    // The sign goes on the sum, not on the hours: "-03:30" is -(3 * 60 + 30) = -210 minutes, where
    // signing the hours alone would give -150.
    offset = TimeSpan(static_cast<std::int64_t>(sign == '-' ? -total : total) * TimeSpan::TicksPerMinute);
    return true;
}

// Writes both together, so a numeric offset met later in the pattern also clears an earlier UTC
// mark.
void SetOffset(Fields& f, TimeSpan offset, bool utc) {
    f.offset = offset;
    f.utc = utc;
}

// Consumes the text that belongs to one token and records it in `f`. For month, day, hour, minute
// and second a single letter takes one or two digits, a double one exactly two. On false the
// reader and `f` may be partly changed, which does not matter because MatchPattern stops there.
bool MatchToken(Reader& in, const DateToken& token, const CultureInfo& culture, DateTimeStyles styles, Fields& f,
                std::string& error) {
    const DateTimeFormatInfo& info = culture.DateTimeFormat();
    const int n = token.count;
    // Returns false, so `match || fail(...)` sets `error` on a mismatch alone and yields the
    // result of the match.
    auto fail = [&](const char* why) {
        error = why;
        return false;
    };
    switch (token.letter) {
        case 0:
            if (!token.quoted && token.literal == " ") {
                // Zero or more blanks will do with this style, so the blank may be missing
                // altogether; without it exactly one space is needed.
                if (HasFlag(styles, DateTimeStyles::AllowInnerWhite)) {
                    in.SkipBlanks();
                    return true;
                }
                return in.Match(" ") || fail("A blank was expected.");
            }
            // An unquoted Z marks the clock reading as UTC. In quotes it is plain text, compared
            // below, and leaves the offset unset.
            if (!token.quoted && (token.literal == "Z" || token.literal == "z")) {
                if (!in.MatchIgnoreCase("Z") && !in.MatchIgnoreCase("GMT")) return fail("The 'Z' designator was expected.");
                SetOffset(f, TimeSpan::Zero, true);
                return true;
            }
            return in.Match(token.literal) || fail("The text does not match a literal of the pattern.");
        case 'y':
            // Resolve adds a century for "y" and "yy" alone: "0049" read by "yyyy" stays year 49.
            f.twoDigitYear = n <= 2;
            return in.Digits(n == 1 ? 1 : n, n == 1 ? 2 : n, f.year) || fail("The year is not in the expected form.");
        case 'M':
            if (n <= 2) return in.Digits(n, 2, f.month) || fail("The month is not in the expected form.");
            // MatchName counts from 0 and gives -1 for no match, so adding 1 yields the month
            // number, or 0 for the failure tested next.
            f.month = in.MatchName(n == 3 ? info.AbbreviatedMonthNames() : info.MonthNames()) + 1;
            return f.month > 0 || fail("The month name is not recognised.");
        case 'd':
            if (n <= 2) return in.Digits(n, 2, f.day) || fail("The day is not in the expected form.");
            // Resolve compares this index with the number of DayOfWeek, so the names have to be
            // listed in that enum's order.
            f.dayOfWeek = in.MatchName(n == 3 ? info.AbbreviatedDayNames() : info.DayNames());
            return f.dayOfWeek >= 0 || fail("The day name is not recognised.");
        case 'h':
        case 'H':
            if (!in.Digits(std::min(n, 2), 2, f.hour)) return fail("The hour is not in the expected form.");
            return f.hour <= (token.letter == 'h' ? 12 : 23) || fail("The hour is out of range.");
        case 'm':
            return in.Digits(std::min(n, 2), 2, f.minute) || fail("The minute is not in the expected form.");
        case 's':
            return in.Digits(std::min(n, 2), 2, f.second) || fail("The second is not in the expected form.");
        case 'f':
        case 'F': {
            if (n > 7) return fail("Too many fraction digits in the pattern.");
            std::int64_t value = 0;
            int count = 0;
            // 'f' demands all n digits; 'F' takes from none to n, so ".FFF" also accepts a point
            // with nothing after it.
            if (!in.Digits64(token.letter == 'f' ? n : 0, n, value, count)) return fail("The fraction is not in the expected form.");
            // Pads on the right, as these are decimals: "25" is multiplied by ten five times and
            // becomes 2500000, a quarter of a second.
            for (int i = count; i < 7; ++i) value *= 10;
            f.fraction = value;
            return true;
        }
        case 't': {
            const std::string_view am = info.AMDesignator(), pm = info.PMDesignator();
            if (n == 1) {
                // The first character only; when both designators share it ("午前", "午後"), it
                // tells nothing about the half of the day.
                const std::string_view amFirst = FirstCharacter(am), pmFirst = FirstCharacter(pm);
                // A shared first character ends the search here with -1, on which Resolve keeps
                // the hour as it was read.
                if (in.MatchIgnoreCase(amFirst)) f.designator = amFirst == pmFirst ? -1 : 0;
                else if (in.MatchIgnoreCase(pmFirst)) f.designator = 1;
                else return fail("The AM/PM designator is not recognised.");
                return true;
            }
            if (in.MatchIgnoreCase(am)) f.designator = 0;
            else if (in.MatchIgnoreCase(pm)) f.designator = 1;
            else return fail("The AM/PM designator is not recognised.");
            return true;
        }
        case 'z': {
            TimeSpan offset;
            if (!ReadOffset(in, n >= 3, offset)) return fail("The offset is not in the expected form.");
            SetOffset(f, offset, false);
            return true;
        }
        // May match nothing: without a 'Z' or a sign the offset stays unset, and the styles decide
        // later what the clock reading means.
        case 'K': {
            if (in.MatchIgnoreCase("Z")) {
                SetOffset(f, TimeSpan::Zero, true);
                return true;
            }
            TimeSpan offset;
            if (in.Peek() == '+' || in.Peek() == '-') {
                if (!ReadOffset(in, true, offset)) return fail("The offset is not in the expected form.");
                SetOffset(f, offset, false);
            }
            return true;
        }
        case 'g':
            // The result is dropped, so the era may be missing and leaves no trace in `f`.
            in.MatchIgnoreCase(info.EraName());
            return true;
        case ':':
            return in.Match(info.TimeSeparator()) || fail("The time separator was expected.");
        case '/':
            return in.Match(info.DateSeparator()) || fail("The date separator was expected.");
    }
    return fail("Unknown pattern element.");
}

std::optional<ParsedDateTime> Resolve(const Fields& input, std::string& error) {
    Fields f = input;
    if (f.year < 0 && f.month < 0 && f.day < 0) {
        // A time alone means today. The clock is read once, so year, month and day belong to the
        // same instant even around midnight.
        const DateTime today = DateTime::Now();
        f.year = today.Year();
        f.month = today.Month();
        f.day = today.Day();
    } else {
        // A partial date gets the current year and the first month or day: "2024" under "yyyy" is
        // 2024-01-01, "03-15" under "MM-dd" is 15 March of this year.
        if (f.year < 0) f.year = DateTime::Now().Year();
        if (f.month < 0) f.month = 1;
        if (f.day < 0) f.day = 1;
    }
    // The window runs from 1950 to 2049: 49 becomes 2049, 50 becomes 1950.
    if (f.twoDigitYear && f.year < 100) f.year += f.year <= 49 ? 2000 : 1900;

    int hour = f.hour < 0 ? 0 : f.hour;
    // 1 PM becomes 13, 12 PM stays 12 and 12 AM becomes 0. An hour above 12, which 'H' can read,
    // stands as it is with PM and is refused with AM.
    if (f.designator >= 0) {
        if (hour > 12) {
            if (f.designator == 0) {
                error = "The hour does not agree with the AM designator.";
                return std::nullopt;
            }
        } else if (f.designator == 1 && hour < 12) {
            hour += 12;
        } else if (f.designator == 0 && hour == 12) {
            hour = 0;
        }
    }

    ParsedDateTime parsed;
    try {
        const DateTime value(f.year, f.month, f.day, hour, f.minute < 0 ? 0 : f.minute, f.second < 0 ? 0 : f.second);
        if (f.dayOfWeek >= 0 && static_cast<int>(value.DayOfWeek()) != f.dayOfWeek) {
            error = "String was not recognized as a valid DateTime because the day of week was incorrect.";
            return std::nullopt;
        }
        // The fraction is at most 9999999, less than a second, so it cannot alter the fields
        // checked above.
        parsed.clockTicks = value.Ticks() + f.fraction;
    } catch (const ArgumentOutOfRangeException&) {
        error = "The parsed date or time is not a valid calendar value.";
        return std::nullopt;
    }
    parsed.offset = f.offset;
    parsed.utcDesignator = f.utc;
    return parsed;
}

// Takes the pattern as a custom one even when it is a single letter; standard letters are expanded
// by ParseExactCore beforehand. The text has to end where the pattern does.
std::optional<ParsedDateTime> MatchPattern(std::string_view text, std::string_view pattern, const CultureInfo& culture,
                                           DateTimeStyles styles, bool utcByPattern, std::string& error) {
    if (HasFlag(styles, DateTimeStyles::AllowLeadingWhite))
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    if (HasFlag(styles, DateTimeStyles::AllowTrailingWhite))
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    Reader in(text);
    Fields fields;
    if (utcByPattern) SetOffset(fields, TimeSpan::Zero, true);
    std::vector<DateToken> tokens;
    // Collected first because the loop looks one token ahead. A malformed pattern makes this call
    // throw FormatException instead of giving an empty result.
    ForEachDateToken(pattern, [&](const DateToken& token) { tokens.push_back(token); });
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const DateToken& token = tokens[i];
        // ".FFF" is optional as a whole: a missing point skips the fraction too.
        if (token.letter == 0 && !token.quoted && token.literal == "." && in.Peek() != '.' && i + 1 < tokens.size() &&
            tokens[i + 1].letter == 'F') {
            // Together with the loop's own step this passes both the point and the 'F' token:
            // under "ss.FFF" the text "30" matches and the fraction stays 0.
            ++i;
            continue;
        }
        if (!MatchToken(in, token, culture, styles, fields, error)) return std::nullopt;
    }
    if (!in.AtEnd()) {
        error = "The text has characters left after the pattern.";
        return std::nullopt;
    }
    return Resolve(fields, error);
}

// Lets two-digit numeric specifiers also read one digit, as free-form input writes them.
std::string Relaxed(std::string_view pattern) {
    // "MM/dd/yyyy" becomes "M/d/yyyy", which takes "1/5/2024" as well as "01/05/2024". Years and
    // names keep their counts, on which their form depends.
    std::string out;
    ForEachDateToken(pattern, [&](const DateToken& token) {
        if (token.letter == 0) {
            // Without the escape a quoted letter such as 'h' would come back as an hour specifier
            // when the new pattern is split again.
            for (char c : token.literal) {
                out += '\\';
                out += c;
            }
            return;
        }
        int count = token.count;
        if (count == 2 && std::string_view("MdHhms").find(token.letter) != std::string_view::npos) count = 1;
        out.append(static_cast<std::size_t>(count), token.letter);
    });
    return out;
}

bool IsoDigits(Reader& in, int count, int& value) { return in.Digits(count, count, value); }

// A time needs hours and minutes; a fraction needs seconds, and an offset needs a time, so
// "2024-01-05Z" is refused. No reason is reported, since ParseLoose simply goes on to other
// patterns.
std::optional<ParsedDateTime> ParseIso(std::string_view text) {
    Reader in(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (!IsoDigits(in, 4, year) || !in.Match("-") || !IsoDigits(in, 2, month) || !in.Match("-") || !IsoDigits(in, 2, day))
        return std::nullopt;
    ParsedDateTime parsed;
    if (!in.AtEnd()) {
        if (in.Peek() != 'T' && in.Peek() != 't' && in.Peek() != ' ') return std::nullopt;
        in.Skip(1);
        if (!IsoDigits(in, 2, hour) || !in.Match(":") || !IsoDigits(in, 2, minute)) return std::nullopt;
        if (in.Match(":")) {
            if (!IsoDigits(in, 2, second)) return std::nullopt;
            if (in.Peek() == '.' || in.Peek() == ',') {
                in.Skip(1);
                int count = 0;
                if (!in.Digits64(1, 7, fraction, count)) return std::nullopt;
                for (int i = count; i < 7; ++i) fraction *= 10;
                // Digits past the seventh are cut, not rounded: ".12345678" keeps 1234567. When
                // fewer than seven were read, the next character is no digit and this does
                // nothing.
                in.SkipDigits(64);
            }
        }
        if (in.Peek() == 'Z' || in.Peek() == 'z') {
            in.Skip(1);
            parsed.offset = TimeSpan::Zero;
            parsed.utcDesignator = true;
        } else if (in.Peek() == '+' || in.Peek() == '-') {
            TimeSpan offset;
            if (!ReadOffset(in, false, offset)) return std::nullopt;
            parsed.offset = offset;
        }
        if (!in.AtEnd()) return std::nullopt;
    }
    try {
        parsed.clockTicks = DateTime(year, month, day, hour, minute, second).Ticks() + fraction;
    } catch (const ArgumentOutOfRangeException&) {
        return std::nullopt;
    }
    return parsed;
}

[[noreturn]] void ThrowOutOfRange() {
    throw FormatException("The UTC representation of the date falls outside the year range 1-9999.");
}

}  // namespace

// One character is a standard letter, anything longer a custom pattern, so a lone custom specifier
// has to be written like "%d". A malformed custom pattern throws even here. `error` may be null
// and is written on failure alone.
std::optional<ParsedDateTime> ParseExactCore(std::string_view text, std::string_view format, const CultureInfo& culture,
                                             DateTimeStyles styles, std::string* error) {
    std::string why;
    std::optional<ParsedDateTime> parsed;
    if (format.empty()) {
        why = "Format specifier was invalid.";
    } else if (format.size() == 1) {
        const auto standard = ExpandStandardDateFormat(format[0], culture, false);
        if (!standard) {
            why = "Format specifier was invalid.";
        } else {
            // These letters denote UTC, but a quoted designator in a pattern sets no offset in
            // MatchToken, so the fact is passed on as a flag.
            const bool utc = format[0] == 'u' || format[0] == 'r' || format[0] == 'R';
            parsed = MatchPattern(text, standard->pattern,
                                  standard->invariant ? CultureInfo::InvariantCulture() : culture, styles, utc, why);
        }
    } else {
        parsed = MatchPattern(text, format, culture, styles, false, why);
    }
    if (!parsed && error) *error = why;
    return parsed;
}

ParsedDateTime ParseExactOrThrow(std::string_view text, std::string_view format, const CultureInfo& culture,
                                 DateTimeStyles styles) {
    std::string error;
    if (auto parsed = ParseExactCore(text, format, culture, styles, &error)) return *parsed;
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime. " + error);
}

std::optional<ParsedDateTime> ParseLoose(std::string_view text, const CultureInfo& culture, DateTimeStyles styles) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // ISO text goes first and does not consult the culture, so "2024-01-05" means the same day
    // everywhere.
    if (auto iso = ParseIso(text)) return iso;
    const DateTimeFormatInfo& info = culture.DateTimeFormat();
    // A pattern has to consume the whole text, so the date-only one cannot swallow the front of a
    // longer input.
    const std::string patterns[] = {
        std::string(info.ShortDatePattern()) + ' ' + std::string(info.LongTimePattern()),
        std::string(info.ShortDatePattern()) + ' ' + std::string(info.ShortTimePattern()),
        std::string(info.ShortDatePattern()),
    };
    const DateTimeStyles inner = styles | DateTimeStyles::AllowInnerWhite;
    std::string ignored;
    for (const std::string& pattern : patterns)
        if (auto parsed = MatchPattern(text, Relaxed(pattern), culture, inner, false, ignored)) return parsed;
    return std::nullopt;
}

// An offset found in the text outranks the Assume styles, which apply to a bare clock reading
// alone.
DateTime ParsedToDateTime(const ParsedDateTime& parsed, DateTimeStyles styles) {
    if (parsed.offset) {
        const std::int64_t utcTicks = parsed.clockTicks - parsed.offset->Ticks();
        // 10:00 at +09:00 is 01:00 UTC, but 0001-01-01 00:00 at +09:00 would fall before the first
        // tick, so the range is tested before a DateTime is made.
        if (utcTicks < DateTime::MinTicks || utcTicks > DateTime::MaxTicks) ThrowOutOfRange();
        const DateTime utc(utcTicks, DateTimeKind::Utc);
        if (HasFlag(styles, DateTimeStyles::AdjustToUniversal)) return utc;
        // "+00:00" has the same ticks as "Z" but no designator, so it goes on to local time.
        if (HasFlag(styles, DateTimeStyles::RoundtripKind) && parsed.utcDesignator) return utc;
        return utc.ToLocalTime();
    }
    const DateTime clock(parsed.clockTicks, DateTimeKind::Unspecified);
    if (HasFlag(styles, DateTimeStyles::AssumeUniversal)) {
        const DateTime utc = DateTime::SpecifyKind(clock, DateTimeKind::Utc);
        return HasFlag(styles, DateTimeStyles::AdjustToUniversal) ? utc : utc.ToLocalTime();
    }
    if (HasFlag(styles, DateTimeStyles::AssumeLocal)) {
        const DateTime local = DateTime::SpecifyKind(clock, DateTimeKind::Local);
        return HasFlag(styles, DateTimeStyles::AdjustToUniversal) ? local.ToUniversalTime() : local;
    }
    return clock;
}

// The clock reading is handed over beside its offset, without being converted to UTC first. With
// neither an offset nor AssumeUniversal, the DateTimeOffset constructor settles the offset from an
// Unspecified DateTime.
DateTimeOffset ParsedToDateTimeOffset(const ParsedDateTime& parsed, DateTimeStyles styles) {
    try {
        DateTimeOffset value = parsed.offset
                                   ? DateTimeOffset(parsed.clockTicks, *parsed.offset)
                               : HasFlag(styles, DateTimeStyles::AssumeUniversal)
                                   ? DateTimeOffset(parsed.clockTicks, TimeSpan::Zero)
                                   : DateTimeOffset(DateTime(parsed.clockTicks, DateTimeKind::Unspecified));
        return HasFlag(styles, DateTimeStyles::AdjustToUniversal) ? value.ToUniversalTime() : value;
    } catch (const ArgumentException&) {
        ThrowOutOfRange();
    }
}

}  // namespace Engine::FormatDetail
