#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "app/savedata/record/RecordFields.h"
#include "engine/core/DateTime.h"

namespace Tamsine::SaveData {

// One entry of a file's version history: which app and engine versions opened it, and when.
struct VersionData {
    std::int32_t Id = 0;
    // Local time of the insert.
    Engine::DateTime LastUpdated = Engine::DateTime::MinValue;
    std::string ClientVersion;
    std::string EngineVersion;

    static constexpr auto Fields() {
        return std::make_tuple(Field("Id", &VersionData::Id), Field("LastUpdated", &VersionData::LastUpdated),
                               Field("ClientVersion", &VersionData::ClientVersion),
                               Field("EngineVersion", &VersionData::EngineVersion));
    }
};

}  // namespace Tamsine::SaveData
