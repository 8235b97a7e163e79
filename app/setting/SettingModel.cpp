/*
 * Stores a link response as the linkage prompt's completion flag and saves it immediately; any
 * result but SUCCESS sets the flag to false.
 */
#include "app/setting/SettingModel.h"

#include "app/savedata/PromptDataAccessor.h"

namespace Tamsine::Setting {

void Model::UpdateLinkComplete(pb::LinkResponse::ResultType result) {
    promptDataAccessor.GetLinkageData()->IsComplete = result == pb::LinkResponse::SUCCESS;
    promptDataAccessor.Save();
}

}  // namespace Tamsine::Setting
