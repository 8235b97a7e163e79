#pragma once

#include <filesystem>
#include <optional>

#include "engine/core/DateTime.h"

namespace Engine {

// A file's last-access time, which std::filesystem cannot read or set. Mounts may update it
// lazily (relatime), so callers that age files by it should set it themselves when they use one.
class FileTimes {
public:
    // UTC; nothing when the file cannot be examined.
    static std::optional<DateTime> GetLastAccessTimeUtc(const std::filesystem::path& file);
    // Sets the last-access time (a Local time is converted, an Unspecified one read as UTC) and leaves the
    // modification time alone. False when the file is missing or the time cannot be set.
    static bool SetLastAccessTimeUtc(const std::filesystem::path& file, DateTime timeUtc);
};

}  // namespace Engine
