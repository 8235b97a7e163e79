#pragma once

#include <optional>
#include <string>

namespace Tamsine::SaveData {
class LocalDbAccessor;
}

namespace Tamsine::SaveData::Migrate {

// Brings a user's file up to this version when it is opened by ChangeUserKey; lastClientVersion is
// the app version that last recorded itself in the file (nothing for a new file).
class MigrationExecutor {
public:
    static void Execute(LocalDbAccessor& accessor, const std::optional<std::string>& lastClientVersion);
};

}  // namespace Tamsine::SaveData::Migrate
