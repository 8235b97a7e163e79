#pragma once

namespace Tamsine::SaveData {
class ICoordDraftAccessor;
}

namespace Tamsine::SaveData::Migrate {

// Converts stored outfit drafts to this version's records. This version's drafts are stored as
// they always were, so there is nothing to convert yet.
class CoordMigrationExecutor {
public:
    static void Execute(ICoordDraftAccessor& accessor);
};

}  // namespace Tamsine::SaveData::Migrate
