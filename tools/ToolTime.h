#pragma once

// Reading a server instant and a time zone offset from the command line, for the tools that take
// --now INSTANT --tz ±HH:MM.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/DateTimeOffset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"

namespace Tools {

// Time stands still for the run: the clocks read exactly the given instant.
class FrozenClock final : public Engine::ClockSource {
public:
    explicit FrozenClock(std::int64_t wallTicks) : wallTicks_(wallTicks) {}
    double RealSeconds() override { return 0; }
    std::int64_t WallTicks() override { return wallTicks_; }

private:
    std::int64_t wallTicks_;
};

inline bool IsDigits(std::string_view text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// "+09:00" or "-03:30" from `at` to the end.
inline bool IsZoneOffset(std::string_view text, std::size_t at) {
    return text.size() == at + 6 && (text[at] == '+' || text[at] == '-') && IsDigits(text, at + 1, 2) &&
           text[at + 3] == ':' && IsDigits(text, at + 4, 2);
}

// yyyy-MM-ddTHH:mm[:ss[.fraction]] followed by Z or ±HH:MM; nothing otherwise.
inline std::optional<Engine::DateTimeOffset> ParseIsoInstant(std::string_view text) {
    if (!(IsDigits(text, 0, 4) && text.size() > 16 && text[4] == '-' && IsDigits(text, 5, 2) && text[7] == '-' &&
          IsDigits(text, 8, 2) && text[10] == 'T' && IsDigits(text, 11, 2) && text[13] == ':' && IsDigits(text, 14, 2)))
        return std::nullopt;
    std::size_t at = 16;
    if (at < text.size() && text[at] == ':') {
        if (!IsDigits(text, at + 1, 2)) return std::nullopt;
        at += 3;
        if (at < text.size() && text[at] == '.') {
            const std::size_t digits = ++at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            if (at == digits || at - digits > 7) return std::nullopt;
        }
    }
    if (!((text.size() == at + 1 && text[at] == 'Z') || IsZoneOffset(text, at))) return std::nullopt;
    try {
        return Engine::DateTimeOffset::Parse(text);
    } catch (const Engine::Exception&) {
        return std::nullopt;
    }
}

// A clock start given as an ISO 8601 UTC time ("Z"), as wall ticks; nothing for another form or a
// time outside 1970-2260: before 1970 the server clock's Unix milliseconds would be negative, the
// app's nanosecond clocks end in 2262, and a run may advance a year.
inline std::optional<std::int64_t> ParseUtcStartTicks(std::string_view text) {
    const auto instant = text.ends_with('Z') ? ParseIsoInstant(text) : std::nullopt;
    if (!instant) return std::nullopt;
    static const std::int64_t last = ParseIsoInstant("2261-01-01T00:00:00Z")->UtcTicks();
    if (instant->UtcTicks() < Engine::Clocks::UnixEpochTicks || instant->UtcTicks() >= last) return std::nullopt;
    return instant->UtcTicks();
}

// ±HH:MM within ±14:00; nothing otherwise.
inline std::optional<Engine::TimeSpan> ParseZoneOffset(std::string_view text) {
    if (!IsZoneOffset(text, 0)) return std::nullopt;
    const int hours = (text[1] - '0') * 10 + (text[2] - '0');
    const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
    if (minutes >= 60 || hours * 60 + minutes > 14 * 60) return std::nullopt;
    const Engine::TimeSpan offset(hours, minutes, 0);
    return text[0] == '-' ? -offset : offset;
}

// A fixed zone of that offset as the local one.
inline void UseZone(Engine::TimeSpan offset) {
    const bool negative = offset < Engine::TimeSpan::Zero;
    const Engine::TimeSpan magnitude = offset.Duration();
    const auto two = [](int value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); };
    const std::string id = std::string("UTC") + (negative ? "-" : "+") + two(magnitude.Hours()) + ":" + two(magnitude.Minutes());
    Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone(id, offset));
}

}  // namespace Tools
