/*
 * Passes the opened file's accessor on to the outfit draft migration, whatever client version last
 * wrote the file.
 */
#include "app/savedata/db/MigrationExecutor.h"

#include "app/savedata/draft/CoordMigrationExecutor.h"
#include "app/savedata/db/LocalDbAccessor.h"

namespace Tamsine::SaveData::Migrate {

void MigrationExecutor::Execute(LocalDbAccessor& accessor, const std::optional<std::string>&) {
    CoordMigrationExecutor::Execute(accessor);
}

}  // namespace Tamsine::SaveData::Migrate
