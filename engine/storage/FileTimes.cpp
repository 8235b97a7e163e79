#include "engine/storage/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>

namespace Engine {
namespace {

constexpr std::int64_t TicksPerSecondFileTimes = 10'000'000;

std::int64_t FloorDivFileTimes(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

std::optional<DateTime> FileTimes::GetLastAccessTimeUtc(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    const std::int64_t ticks = DateTime::UnixEpoch.Ticks() + static_cast<std::int64_t>(info.st_atim.tv_sec) * TicksPerSecondFileTimes +
                               static_cast<std::int64_t>(info.st_atim.tv_nsec) / 100;
    if (ticks < DateTime::MinValue.Ticks() || ticks > DateTime::MaxValue.Ticks()) return std::nullopt;
    return DateTime(ticks, DateTimeKind::Utc);
}

bool FileTimes::SetLastAccessTimeUtc(const std::filesystem::path& file, DateTime timeUtc) {
    if (timeUtc.Kind() == DateTimeKind::Local) timeUtc = timeUtc.ToUniversalTime();
    const std::int64_t sinceEpoch = timeUtc.Ticks() - DateTime::UnixEpoch.Ticks();
    const std::int64_t seconds = FloorDivFileTimes(sinceEpoch, TicksPerSecondFileTimes);
    const std::int64_t rest = sinceEpoch - seconds * TicksPerSecondFileTimes;
    struct timespec times[2] {};
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[0].tv_nsec = static_cast<long>(rest * 100);
    times[1].tv_nsec = UTIME_OMIT;
    return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

}  // namespace Engine
