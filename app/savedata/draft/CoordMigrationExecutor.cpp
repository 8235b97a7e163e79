#include "app/savedata/CoordMigrationExecutor.h"

#include "app/savedata/ICoordDraftAccessor.h"

namespace Tamsine::SaveData::Migrate {

void CoordMigrationExecutor::Execute(ICoordDraftAccessor&) {}

}  // namespace Tamsine::SaveData::Migrate
