#include "app/itemdetail/ItemDetailService.h"

namespace Tamsine::ItemDetail {

ItemDetailService::ItemDetailService(ClientGetter getClient, LayerHandler& layerHandler,
                                     Master::IItemMaster& itemMaster, Master::IThemeMaster& themeMaster,
                                     UserWishModel& userWishModel, UserInventoryModel& userInventoryModel,
                                     SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
    : getClient_(std::move(getClient)), layerHandler_(layerHandler), itemMaster_(itemMaster), themeMaster_(themeMaster),
      userWishModel_(userWishModel), userInventoryModel_(userInventoryModel),
      tutorialDataAccessor_(tutorialDataAccessor) {}

}  // namespace Tamsine::ItemDetail
