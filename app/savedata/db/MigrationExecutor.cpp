#include "app/savedata/MigrationExecutor.h"

#include "app/savedata/CoordMigrationExecutor.h"
#include "app/savedata/LocalDbAccessor.h"

namespace Tamsine::SaveData::Migrate {

void MigrationExecutor::Execute(LocalDbAccessor& accessor, const std::optional<std::string>&) {
    CoordMigrationExecutor::Execute(accessor);
}

}  // namespace Tamsine::SaveData::Migrate
