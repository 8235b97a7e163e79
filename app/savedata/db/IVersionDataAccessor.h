#pragma once

#include <optional>

#include "app/savedata/record/VersionData.h"

namespace Tamsine::SaveData {

// The version history of the current file, read-only.
class IVersionDataAccessor {
public:
    virtual ~IVersionDataAccessor() = default;
    // The last entry in insertion order, nothing when the history is empty.
    virtual std::optional<VersionData> GetLastVersionData() = 0;
};

}  // namespace Tamsine::SaveData
