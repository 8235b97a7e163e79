/*
 * Leaves the drafts as they are: the accessor is accepted but not used.
 */
#include "app/savedata/draft/CoordMigrationExecutor.h"

#include "app/savedata/draft/ICoordDraftAccessor.h"

namespace Tamsine::SaveData::Migrate {

void CoordMigrationExecutor::Execute(ICoordDraftAccessor&) {}

}  // namespace Tamsine::SaveData::Migrate
