#pragma once

#include <functional>
#include <memory>

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class LayerHandler;
namespace Master {
class IItemMaster;
class IThemeMaster;
}  // namespace Master
namespace SaveData::TutorialData {
class TutorialDataAccessor;
}
class UserWishModel;
class UserInventoryModel;
}  // namespace Tamsine

namespace Tamsine::ItemDetail {

// The item detail pop-up. So far it keeps what it shows items with.
class ItemDetailService {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    ItemDetailService(ClientGetter getClient, LayerHandler& layerHandler, Master::IItemMaster& itemMaster,
                      Master::IThemeMaster& themeMaster, UserWishModel& userWishModel,
                      UserInventoryModel& userInventoryModel,
                      SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor);

    void Dispose() { disposed_ = true; }
    bool IsDisposed() const { return disposed_; }

private:
    ClientGetter getClient_;
    LayerHandler& layerHandler_;
    Master::IItemMaster& itemMaster_;
    Master::IThemeMaster& themeMaster_;
    UserWishModel& userWishModel_;
    UserInventoryModel& userInventoryModel_;
    SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor_;
    bool disposed_ = false;
};

}  // namespace Tamsine::ItemDetail
