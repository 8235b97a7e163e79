#include "app/hashtag/HashTagService.h"

namespace Tamsine::HashTag {

HashTagService::HashTagService(ClientGetter getClient, Master::ITagCampaignMaster& tagCampaignMaster,
                               SaveData::SimpleStringAccessor& hideCampaignIdAccessor)
    : getClient_(std::move(getClient)), tagCampaignMaster_(tagCampaignMaster),
      hideCampaignIdAccessor_(hideCampaignIdAccessor) {}

}  // namespace Tamsine::HashTag
