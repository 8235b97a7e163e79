// timetext: prints what a time text function gives at a chosen server time and time zone (usage
// below).

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Clock.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/DateTimeOffset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "tools/ToolSupport.h"

namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using Tamsine::TimeExtension;

// Runs one named time text function with the clock, local zone, culture and server time set from
// the command line, and prints its result. Parse checks the command line and returns the instant,
// the zone offset, a pointer into the Functions table and the function's raw argument strings.
// main installs that process-wide state before it calls the table entry, so the function sees it.
// The entry converts its own strings, so a malformed flag or number comes to light only after the
// setup. Bad input from either stage reaches main as UsageError and ends in exit code 2.
struct UsageError {
    std::string message;
};

// Being noreturn lets functions that yield a value, such as ParseFlag, end in a call to it without
// a return statement.
[[noreturn]] void Usage(const std::string& message) { throw UsageError{message}; }

// Time stands still for the run: the server clock reads exactly the given instant.
class FrozenClock final : public Engine::ClockSource {
public:
    explicit FrozenClock(std::int64_t wallTicks) : wallTicks_(wallTicks) {}
    // Constant zero, so a span measured between two readings is zero as well.
    double RealSeconds() override { return 0; }
    std::int64_t WallTicks() override { return wallTicks_; }

private:
    std::int64_t wallTicks_;
};

// Callers may ask about positions beyond the text: the range is tested before a character is read,
// and a range that runs over the end counts as not digits.
bool IsDigits(std::string_view text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// "+09:00" or "-03:30" from `at` to the end.
bool IsOffset(std::string_view text, std::size_t at) {
    // The exact length is tested first, which keeps the later indexes in range and rules out
    // trailing text. Only the shape is judged: "+99:99" passes, and the range is left to the
    // caller.
    return text.size() == at + 6 && (text[at] == '+' || text[at] == '-') && IsDigits(text, at + 1, 2) &&
           text[at + 3] == ':' && IsDigits(text, at + 4, 2);
}

// yyyy-MM-ddTHH:mm[:ss[.fraction]] followed by Z or ±HH:MM.
bool IsIsoInstant(std::string_view text) {
    // More than 16 characters are required because a zone must follow the minutes; that also makes
    // the fixed indexes up to 15 readable. Values are not judged, so month 13 passes here and is
    // left to DateTimeOffset::Parse.
    if (!(IsDigits(text, 0, 4) && text.size() > 16 && text[4] == '-' && IsDigits(text, 5, 2) && text[7] == '-' &&
          IsDigits(text, 8, 2) && text[10] == 'T' && IsDigits(text, 11, 2) && text[13] == ':' && IsDigits(text, 14, 2)))
        return false;
    // Index just past "yyyy-MM-ddTHH:mm"; from here `at` moves over the optional parts.
    std::size_t at = 16;
    if (at < text.size() && text[at] == ':') {
        if (!IsDigits(text, at + 1, 2)) return false;
        at += 3;
        if (at < text.size() && text[at] == '.') {
            // Steps over the dot and remembers the first fraction digit, so that at - digits is
            // the digit count.
            const std::size_t digits = ++at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            // One to seven digits pass: ".5" counts 1, while a bare dot or eight digits are
            // refused.
            if (at == digits || at - digits > 7) return false;
        }
    }
    // The zone must end the text. "2024-05-03T00:05:00Z" has 20 characters and arrives with at =
    // 19; with ".5+09:00" after the seconds, at = 21 and the length is 27.
    return (text.size() == at + 1 && text[at] == 'Z') || IsOffset(text, at);
}

// The shape is tested before the engine parser runs, so a time without a zone is refused here
// instead of being left to the parser's own reading.
Engine::DateTimeOffset ParseInstant(std::string_view text) {
    if (!IsIsoInstant(text)) Usage("'" + std::string(text) + "' is not an ISO 8601 instant with Z or an offset");
    try {
        return Engine::DateTimeOffset::Parse(text);
    } catch (const Engine::Exception& e) {
        // Rethrown as a usage error, so that an impossible date such as month 13 counts as a bad
        // argument.
        Usage("'" + std::string(text) + "' is not a valid instant: " + e.Message());
    }
}

TimeSpan ParseZoneOffset(std::string_view text) {
    if (!IsOffset(text, 0)) Usage("'" + std::string(text) + "' is not a zone offset ±HH:MM");
    const int hours = (text[1] - '0') * 10 + (text[2] - '0');
    const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
    // Minutes need their own test: "+01:75" adds up to 135 and would pass the total. "+14:00"
    // gives 840 and is allowed, "+14:01" is not.
    if (minutes >= 60 || hours * 60 + minutes > 14 * 60)
        Usage("'" + std::string(text) + "' is not a zone offset within ±14:00");
    const TimeSpan offset(hours, minutes, 0);
    // The sign applies to the whole span: "-03:30" is 210 minutes negated, where negating the
    // hours alone would give -150.
    return text[0] == '-' ? -offset : offset;
}

// Matches lower case only; `name` serves just the error message.
bool ParseFlag(std::string_view text, const char* name) {
    if (text == "true") return true;
    if (text == "false") return false;
    Usage("'" + std::string(text) + "' is not a value of " + name + " (true or false)");
}

// The whole text must be consumed: "12x" stops at the x and is refused, as are leading spaces, a
// leading plus and values outside T's range.
template <class T>
T ParseNumber(std::string_view text, const char* what) {
    T value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) Usage("'" + std::string(text) + "' is not " + what);
    return value;
}

TimeSpan ParseSeconds(std::string_view text) {
    const double seconds = ParseNumber<double>(text, "a number of seconds");
    // from_chars accepts "inf" and "nan" for a double, so they get through ParseNumber and are
    // stopped here.
    if (!std::isfinite(seconds)) Usage("'" + std::string(text) + "' is not a number of seconds");
    try {
        return TimeSpan::FromSeconds(seconds);
    } catch (const Engine::Exception& e) {
        Usage("'" + std::string(text) + "' seconds: " + e.Message());
    }
}

// Drops the offset by converting to UTC: 09:05 at +09:00 becomes 00:05.
DateTime Instant(std::string_view text) { return ParseInstant(text).UtcDateTime(); }

// Parse checks the argument count against these bounds before `run` is called, so an entry may
// index its required arguments freely but must test the size before reading an optional one.
// Parse's error text names required and required + 1, which fits an optional count of 0 or 1.
struct Function {
    std::size_t required;
    std::size_t optional;
    std::function<std::string(const std::vector<std::string>&)> run;
};

std::string Bool(bool value) { return value ? "True" : "False"; }

// The table is a function-level static, so the pointer that Parse keeps to an entry stays valid.
// std::less<> allows lookup by string_view without building a string.
const std::map<std::string, Function, std::less<>>& Functions() {
    using Args = std::vector<std::string>;
    static const std::map<std::string, Function, std::less<>> functions = {
        {"FormatTime", {1, 0, [](const Args& a) { return TimeExtension::FormatTime(Instant(a[0])); }}},
        {"FormatDateTime", {1, 0, [](const Args& a) { return TimeExtension::FormatDateTime(Instant(a[0])); }}},
        {"FormatDate", {1, 0, [](const Args& a) { return TimeExtension::FormatDate(Instant(a[0])); }}},
        {"FormatDateWithWeek",
         {1, 1,
          [](const Args& a) {
              // An omitted flag means false; the size test comes first, so a[1] is not read when
              // it is absent.
              const bool withTime = a.size() > 1 && ParseFlag(a[1], "withTime");
              return TimeExtension::FormatDateWithWeek(Instant(a[0]), withTime);
          }}},
        {"ToJapaneseDayOfWeek",
         {1, 0, [](const Args& a) { return TimeExtension::ToJapaneseDayOfWeek(Instant(a[0])); }}},
        {"IsTimeLeft",
         {2, 0, [](const Args& a) { return Bool(TimeExtension::IsTimeLeft(Instant(a[0]), ParseSeconds(a[1]))); }}},
        {"ToHowLongAgoString",
         {1, 0, [](const Args& a) { return TimeExtension::ToHowLongAgoString(Instant(a[0])); }}},
        {"ToRemainingTimeString",
         {1, 0, [](const Args& a) { return TimeExtension::ToRemainingTimeString(Instant(a[0])); }}},
        {"ToHowManyDaysAgo", {1, 0, [](const Args& a) { return TimeExtension::ToHowManyDaysAgo(Instant(a[0])); }}},
        {"ToRemainingTimeOverDayDateTimeString",
         {1, 1,
          [](const Args& a) {
              const bool isRemain = a.size() > 1 && ParseFlag(a[1], "isRemain");
              return TimeExtension::ToRemainingTimeOverDayDateTimeString(Instant(a[0]), isRemain);
          }}},
        {"ToTerm",
         {1, 0,
          [](const Args& a) {
              const auto millis = ParseNumber<std::int64_t>(a[0], "a whole number of milliseconds");
              try {
                  return TimeExtension::ToTerm(millis);
              } catch (const Engine::OverflowException& e) {
                  // The number fitted 64 bits but was too large for ToTerm, so it is reported as a
                  // bad argument.
                  Usage("'" + a[0] + "' milliseconds: " + e.Message());
              }
          }}},
    };
    return functions;
}

// `function` points into the static table and is not owned; it is set whenever Parse returns.
struct Arguments {
    Engine::DateTimeOffset now;
    TimeSpan zoneOffset;
    const Function* function = nullptr;
    std::vector<std::string> args;
};

constexpr const char* help = R"(usage: timetext --now INSTANT --tz ±HH:MM FUNCTION ARGS...

Prints what a time text function gives at a chosen server time and time zone. INSTANT is ISO 8601
with "Z" or an offset (2024-05-03T00:05:00Z, 2024-05-03T09:05:00.5+09:00). FUNCTION and its ARGS:
  FormatTime I | FormatDateTime I | FormatDate I | FormatDateWithWeek I [withTime]
  ToJapaneseDayOfWeek I | IsTimeLeft I SECONDS | ToHowLongAgoString I | ToRemainingTimeString I
  ToHowManyDaysAgo I | ToRemainingTimeOverDayDateTimeString I [isRemain] | ToTerm MILLISECONDS
Flags are true or false. The current culture is ja-JP. Exit codes: 0 done, 2 bad arguments.
)";

Arguments Parse(int argc, char** argv) {
    Arguments parsed;
    std::optional<std::string> now;
    std::optional<std::string> tz;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The first word that is neither option ends the options. What follows belongs to the
        // function, so a negative number such as -5 can be passed as its argument.
        if (arg != "--now" && arg != "--tz") break;
        auto& slot = arg == "--now" ? now : tz;
        if (slot) Usage(std::string(arg) + " given twice");
        if (i + 1 >= argc) Usage(std::string(arg) + " needs a value");
        slot = argv[++i];
    }
    if (!now) Usage("--now INSTANT is required");
    if (!tz) Usage("--tz ±HH:MM is required");
    if (i >= argc) Usage("no function named (usage: timetext --now INSTANT --tz ±HH:MM FUNCTION ARGS...)");
    const std::string_view name = argv[i++];
    const auto found = Functions().find(name);
    if (found == Functions().end()) Usage("unknown function '" + std::string(name) + "'");
    parsed.function = &found->second;
    parsed.args.assign(argv + i, argv + argc);
    const std::size_t count = parsed.args.size();
    if (count < parsed.function->required || count > parsed.function->required + parsed.function->optional)
        Usage(std::string(name) + " takes " + std::to_string(parsed.function->required) +
              (parsed.function->optional ? " or " + std::to_string(parsed.function->required + 1) : std::string()) +
              " argument(s), got " + std::to_string(count));
    // Parsed last, so an unknown function or a wrong argument count is reported ahead of a
    // malformed time.
    parsed.now = ParseInstant(*now);
    parsed.zoneOffset = ParseZoneOffset(*tz);
    return parsed;
}

std::string ZoneId(TimeSpan offset) {
    // The sign is read before Duration() removes it. -3:30 gives "UTC-03:30"; zero, even when
    // written "-00:00", gives "UTC+00:00".
    const bool negative = offset < TimeSpan::Zero;
    const TimeSpan magnitude = offset.Duration();
    const auto two = [](int value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); };
    return std::string("UTC") + (negative ? "-" : "+") + two(magnitude.Hours()) + ":" + two(magnitude.Minutes());
}

}  // namespace

int main(int argc, char** argv) {
    if (Tools::AsksForHelp(argc, argv)) {
        std::cout << help;
        return 0;
    }
    try {
        const Arguments args = Parse(argc, argv);
        // The source is installed ahead of the other settings, so clock reads from here on give
        // the chosen instant.
        FrozenClock clock(args.now.UtcTicks());
        Engine::Clocks::SetSource(&clock);
        Engine::TimeZoneInfo::SetLocal(
            Engine::TimeZoneInfo::CreateCustomTimeZone(ZoneId(args.zoneOffset), args.zoneOffset));
        Engine::CultureInfo::SetCurrentCulture(Engine::CultureInfo::GetCultureInfo("ja-JP"));
        Tamsine::TimeUtility::UpdateServerTime(args.now.ToUnixTimeMilliseconds());
        const std::string text = args.function->run(args.args);
        // The source points to a local of this block, so it is withdrawn before the block ends.
        // The text is already computed and needs the clock no more.
        Engine::Clocks::SetSource(nullptr);
        std::cout << text << '\n';
        return 0;
    } catch (const UsageError& e) {
        // The table entry can throw after the clock was installed; when Parse threw, this changes
        // nothing that the run had set.
        Engine::Clocks::SetSource(nullptr);
        std::cerr << "timetext: " << e.message << '\n';
        return 2;
    } catch (const std::exception& e) {
        Engine::Clocks::SetSource(nullptr);
        std::cerr << "timetext: " << Engine::ExceptionMessage(e) << '\n';
        return 1;
    }
}
