/*
 * Converts times between wall clocks and UTC in 100-ns ticks, using either ICU's zone rules or a
 * fixed offset. A TimeZoneInfo is a thin handle on a shared, constant Impl. Offset queries turn
 * ticks into Unix milliseconds, ask the Impl for an offset in milliseconds and scale the answer
 * back to ticks. The ConvertTime that takes two zones goes from wall clock to UTC to wall clock,
 * and the other DateTime conversions lead into it. The local zone is process-wide state behind its
 * own mutex, and it decides kind checks and result kinds as well as offsets.
 */
#include "engine/core/TimeZoneInfo.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <mutex>
#include <optional>

#include "engine/core/Clock.h"

namespace Engine {

// Either a fixed offset, or ICU's rules for a zone. ICU zone objects are not documented as safe
// for concurrent use, so every query goes through the mutex.
class TimeZoneInfo::Impl {
public:
    // Leaves zone_ null, so the offset queries must test fixedOffsetMs_ before they touch zone_.
    Impl(std::string id, int fixedOffsetMs) : id_(std::move(id)), fixedOffsetMs_(fixedOffsetMs) {}
    // Takes ownership of the zone, which must not be null: with fixedOffsetMs_ empty, the queries
    // dereference it without a test.
    Impl(std::string id, std::unique_ptr<icu::TimeZone> zone) : id_(std::move(id)), zone_(std::move(zone)) {}

    // Needs no lock, because id_ is not written after construction; the same holds for
    // fixedOffsetMs_.
    const std::string& Id() const { return id_; }
    bool IsFixed() const { return fixedOffsetMs_.has_value(); }

    // Offset in milliseconds at a UTC instant.
    int OffsetAtUtc(double utcMillis) const {
        if (fixedOffsetMs_) return *fixedOffsetMs_;
        std::lock_guard lock(mutex_);
        UErrorCode status = U_ZERO_ERROR;
        int32_t raw = 0, dst = 0;
        // The false marks the time as UTC. ICU reports the standard offset and the daylight part
        // separately, and their sum is the offset in force: -5 h and +1 h give -4 h.
        zone_->getOffset(utcMillis, false, raw, dst, status);
        // An ICU error does not throw; the standard offset stands in, without any daylight part.
        return U_SUCCESS(status) ? raw + dst : zone_->getRawOffset();
    }

    // Offset in milliseconds for a wall-clock reading, ambiguous and skipped readings taken as
    // standard time.
    int OffsetAtWall(double wallMillis) const {
        if (fixedOffsetMs_) return *fixedOffsetMs_;
        std::lock_guard lock(mutex_);
        UErrorCode status = U_ZERO_ERROR;
        int32_t raw = 0, dst = 0;
        if (auto* basic = dynamic_cast<const icu::BasicTimeZone*>(zone_.get())) {
            // The first option governs skipped readings, the second repeated ones. In New York,
            // 02:30 inside the spring gap gets -5 h, and so does 01:30 on the autumn night when it
            // occurs twice. IsInvalidTime() relies on this choice.
            basic->getOffsetFromLocal(wallMillis, UCAL_TZ_LOCAL_STANDARD_FORMER, UCAL_TZ_LOCAL_STANDARD_FORMER, raw, dst,
                                      status);
        } else {
            zone_->getOffset(wallMillis, true, raw, dst, status);
        }
        return U_SUCCESS(status) ? raw + dst : zone_->getRawOffset();
    }

    int RawOffset() const {
        if (fixedOffsetMs_) return *fixedOffsetMs_;
        std::lock_guard lock(mutex_);
        return zone_->getRawOffset();
    }

    bool UsesDaylightTime() const {
        if (fixedOffsetMs_) return false;
        std::lock_guard lock(mutex_);
        return zone_->useDaylightTime();
    }

private:
    std::string id_;
    // Set for a fixed zone, where zone_ is null; empty for a zone with ICU rules, where zone_ is
    // set.
    std::optional<int> fixedOffsetMs_;
    std::unique_ptr<icu::TimeZone> zone_;
    // Mutable because the queries are const but still have to lock.
    mutable std::mutex mutex_;
};

namespace {

constexpr std::int64_t TicksPerMs = TimeSpan::TicksPerMillisecond;
constexpr const char* UnknownZoneId = "Etc/Unknown";

double TicksToUnixMillis(std::int64_t ticks) {
    // Floor to whole milliseconds: zone rules change on whole seconds.
    std::int64_t rel = ticks - Clocks::UnixEpochTicks;
    std::int64_t ms = rel / TicksPerMs;
    // Division truncates toward zero, so a negative remainder needs one step down. For -15,000
    // ticks the quotient is -1 and the remainder -5,000, which gives -2 ms.
    if (rel % TicksPerMs < 0) --ms;
    return static_cast<double>(ms);
}

std::int64_t Clamp(std::int64_t ticks) {
    if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

// IsUtcZone() compares pointers with this one object, so a zone that is to count as UTC must share
// it; an equal id and offset are not enough.
const std::shared_ptr<const TimeZoneInfo::Impl>& UtcImpl() {
    static const auto impl = std::make_shared<const TimeZoneInfo::Impl>("UTC", 0);
    return impl;
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::shared_ptr<const TimeZoneInfo::Impl> DetectHostZone() {
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (host) host->getID(id);
    std::string utf8 = ToUtf8(id);
    // Builds a new object instead of sharing UtcImpl(), so IsUtcZone() is false for it and
    // converting to this detected local zone yields kind Local, not Utc.
    if (!host || utf8.empty() || utf8 == UnknownZoneId) return std::make_shared<const TimeZoneInfo::Impl>("UTC", 0);
    return std::make_shared<const TimeZoneInfo::Impl>(std::move(utf8), std::move(host));
}

std::mutex localMutex;
// Guarded by localMutex. Null means that no zone has been chosen or detected since the start or
// the last ClearCachedData().
std::shared_ptr<const TimeZoneInfo::Impl> localImpl;

[[noreturn]] void ThrowKindMismatch() {
    throw ArgumentException(
        "The conversion could not be completed because the supplied DateTime did not have the Kind property set "
        "correctly.",
        "sourceTimeZone");
}

}  // namespace

TimeZoneInfo TimeZoneInfo::FindSystemTimeZoneById(std::string_view id) {
    if (id.empty()) throw TimeZoneNotFoundException("The time zone ID '' was not found on the local computer.");
    // Returns the shared UTC object, so that IsUtcZone() recognises the result.
    if (id == "UTC") return Utc();
    const auto unicodeId = icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), static_cast<int32_t>(id.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(unicodeId));
    icu::UnicodeString found;
    if (zone) zone->getID(found);
    // ICU answers an id it does not know with a placeholder zone rather than null, so the id of
    // the zone it returned has to be checked too.
    if (!zone || ToUtf8(found) == UnknownZoneId)
        throw TimeZoneNotFoundException("The time zone ID '" + std::string(id) + "' was not found on the local computer.");
    // Keeps the id as the caller spelled it, not the one ICU reports.
    return TimeZoneInfo(std::make_shared<const Impl>(std::string(id), std::move(zone)));
}

TimeZoneInfo TimeZoneInfo::CreateCustomTimeZone(std::string_view id, TimeSpan baseUtcOffset) {
    if (id.empty()) throw ArgumentException("The specified ID parameter '' is not supported.", "id");
    if (baseUtcOffset.Ticks() % TimeSpan::TicksPerMinute != 0)
        throw ArgumentOutOfRangeException("baseUtcOffset", "The TimeSpan parameter cannot be specified more precisely than whole minutes.");
    // Exactly 14 hours either way is accepted. The limit also keeps the milliseconds within int:
    // 14 h is 50,400,000 ms.
    if (baseUtcOffset > TimeSpan(14, 0, 0) || baseUtcOffset < TimeSpan(-14, 0, 0))
        throw ArgumentOutOfRangeException("baseUtcOffset", "The TimeSpan parameter must be within plus or minus 14.0 hours.");
    return TimeZoneInfo(std::make_shared<const Impl>(std::string(id), static_cast<int>(baseUtcOffset.Ticks() / TicksPerMs)));
}

TimeZoneInfo TimeZoneInfo::Utc() { return TimeZoneInfo(UtcImpl()); }

TimeZoneInfo TimeZoneInfo::Local() {
    std::lock_guard lock(localMutex);
    // Detection runs under the lock, so threads that arrive together on first use share one
    // result. The mutex is not recursive: nothing that holds it may call Local(), IsLocalZone() or
    // the conversions.
    if (!localImpl) localImpl = DetectHostZone();
    return TimeZoneInfo(localImpl);
}

void TimeZoneInfo::SetLocal(const TimeZoneInfo& zone) {
    std::lock_guard lock(localMutex);
    // Handles returned by Local() earlier keep their old rules, but IsLocalZone() follows the new
    // zone at once.
    localImpl = zone.impl_;
}

void TimeZoneInfo::ClearCachedData() {
    std::lock_guard lock(localMutex);
    localImpl.reset();
}

const std::string& TimeZoneInfo::Id() const { return impl_->Id(); }

TimeSpan TimeZoneInfo::BaseUtcOffset() const { return TimeSpan(impl_->RawOffset() * TicksPerMs); }

bool TimeZoneInfo::SupportsDaylightSavingTime() const { return impl_->UsesDaylightTime(); }

bool operator==(const TimeZoneInfo& a, const TimeZoneInfo& b) {
    // Identical pointers settle it without locking. Otherwise each BaseUtcOffset() releases its
    // zone's mutex before the next one is taken, so two zones are not locked together. Daylight
    // rules are not compared.
    return a.impl_ == b.impl_ || (a.Id() == b.Id() && a.BaseUtcOffset() == b.BaseUtcOffset());
}

bool TimeZoneInfo::IsUtcZone() const { return impl_ == UtcImpl(); }

bool TimeZoneInfo::IsLocalZone() const { return *this == Local(); }

TimeSpan TimeZoneInfo::OffsetAtUtc(std::int64_t utcTicks) const {
    // TicksPerMs is 64-bit, which makes the product 64-bit: 9 h is 32,400,000 ms and
    // 324,000,000,000 ticks, too much for int.
    return TimeSpan(impl_->OffsetAtUtc(TicksToUnixMillis(utcTicks)) * TicksPerMs);
}

std::int64_t TimeZoneInfo::WallToUtcTicks(std::int64_t wallTicks) const {
    // Wall clock is UTC plus offset, so the offset is subtracted. The rounding to milliseconds
    // serves only the lookup; the result keeps the full ticks of the reading.
    return Clamp(wallTicks - impl_->OffsetAtWall(TicksToUnixMillis(wallTicks)) * TicksPerMs);
}

TimeSpan TimeZoneInfo::GetUtcOffset(DateTime dateTime) const {
    switch (dateTime.Kind()) {
        case DateTimeKind::Utc:
            return OffsetAtUtc(dateTime.Ticks());
        case DateTimeKind::Local:
            // A local reading means nothing on another zone's clock, so it first becomes an
            // instant through the local zone's rules. If this zone is the local one, it can be
            // looked up directly as a wall-clock time below.
            if (!IsLocalZone()) return OffsetAtUtc(Local().WallToUtcTicks(dateTime.Ticks()));
            [[fallthrough]];
        case DateTimeKind::Unspecified:
            break;
    }
    return TimeSpan(impl_->OffsetAtWall(TicksToUnixMillis(dateTime.Ticks())) * TicksPerMs);
}

TimeSpan TimeZoneInfo::GetUtcOffset(DateTimeOffset dateTimeOffset) const { return OffsetAtUtc(dateTimeOffset.UtcTicks()); }

bool TimeZoneInfo::IsInvalidTime(DateTime dateTime) const {
    if (impl_->IsFixed()) return false;
    const std::int64_t utc = WallToUtcTicks(dateTime.Ticks());
    // Round trip: a skipped reading does not come back as itself. New York's 02:30 in the spring
    // gap, read at -5 h, is 07:30 UTC, where -4 h already applies, so it returns as 03:30. A
    // repeated reading does come back, since it was read as standard time.
    return utc + OffsetAtUtc(utc).Ticks() != dateTime.Ticks();
}

DateTime TimeZoneInfo::ConvertTime(DateTime dateTime, const TimeZoneInfo& sourceTimeZone,
                                   const TimeZoneInfo& destinationTimeZone) {
    // Unspecified values pass with any source zone. Local and Utc values must match it, or their
    // ticks would be read on the wrong clock.
    if (dateTime.Kind() == DateTimeKind::Local && !sourceTimeZone.IsLocalZone()) ThrowKindMismatch();
    if (dateTime.Kind() == DateTimeKind::Utc && !sourceTimeZone.IsUtcZone()) ThrowKindMismatch();
    if (sourceTimeZone.IsInvalidTime(dateTime))
        throw ArgumentException(
            "The supplied DateTime represents an invalid time.  For example, when the clock is adjusted forward, any "
            "time in the period that is skipped is invalid.",
            "dateTime");
    const std::int64_t utc = sourceTimeZone.WallToUtcTicks(dateTime.Ticks());
    // UTC is tested first, so the UTC zone gives kind Utc even when it is also the local zone.
    const DateTimeKind kind = destinationTimeZone.IsUtcZone()     ? DateTimeKind::Utc
                              : destinationTimeZone.IsLocalZone() ? DateTimeKind::Local
                                                                  : DateTimeKind::Unspecified;
    return DateTime(Clamp(utc + destinationTimeZone.OffsetAtUtc(utc).Ticks()), kind);
}

DateTime TimeZoneInfo::ConvertTime(DateTime dateTime, const TimeZoneInfo& destinationTimeZone) {
    return ConvertTime(dateTime, dateTime.Kind() == DateTimeKind::Utc ? Utc() : Local(), destinationTimeZone);
}

DateTimeOffset TimeZoneInfo::ConvertTime(DateTimeOffset dateTimeOffset, const TimeZoneInfo& destinationTimeZone) {
    // The value is already an instant, so no kind or gap check is needed. An offset of 9:18:59 is
    // about 558.98 minutes and is rounded to 559, or 9:19.
    const TimeSpan offset = destinationTimeZone.OffsetAtUtc(dateTimeOffset.UtcTicks());
    // DateTimeOffset keeps whole minutes; old local mean times have seconds.
    const std::int64_t minutes = static_cast<std::int64_t>(std::llround(offset.TotalMinutes()));
    return dateTimeOffset.ToOffset(TimeSpan(minutes * TimeSpan::TicksPerMinute));
}

DateTime TimeZoneInfo::ConvertTimeFromUtc(DateTime dateTime, const TimeZoneInfo& destinationTimeZone) {
    // Only Unspecified is relabelled. A Local value keeps its kind, so ConvertTime() rejects it
    // unless the local zone equals UTC.
    return ConvertTime(DateTime::SpecifyKind(dateTime, dateTime.Kind() == DateTimeKind::Unspecified ? DateTimeKind::Utc
                                                                                                     : dateTime.Kind()),
                       Utc(), destinationTimeZone);
}

DateTime TimeZoneInfo::ConvertTimeToUtc(DateTime dateTime) {
    // Must come first: passing a Utc value on with Local() as its source would normally fail the
    // kind check.
    if (dateTime.Kind() == DateTimeKind::Utc) return dateTime;
    return ConvertTime(dateTime, Local(), Utc());
}

DateTime TimeZoneInfo::ConvertTimeToUtc(DateTime dateTime, const TimeZoneInfo& sourceTimeZone) {
    return ConvertTime(dateTime, sourceTimeZone, Utc());
}

}  // namespace Engine
