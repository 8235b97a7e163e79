#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"

namespace Brivel::Net {
class PostServiceRpcClient;
}

namespace Tamsine {
class AwsFileUploader;
class IUserInventoryModel;
class ThumbTextureFactory;
class UserWishModel;
namespace Audio {
class AudioPlayer;
}
namespace ClientUser {
class ClientUserAvatarModel;
}
namespace InitialTrial {
struct ShopDetailDisplayModel;
}
namespace Master {
class IBannedGiphyMaster;
class IItemMaster;
class IThemeMaster;
}  // namespace Master
namespace SaveData {
class LocalDbAccessor;
}
namespace Tutorial {
class PostCreateTutorialModel;
}
namespace User {
class AccountModel;
class IReadOnlyProfileModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Coord {

class CoordSecondAvatarTutorialModel;
class Model;
namespace Draft {
class Model;
}

// The outfit scene's models, built together on every load: the post-creation tutorial flags, the
// outfit model and the saved drafts. Dispose ends them; the destructor disposes.
class CoordModel {
public:
    // The application's services the models read; borrowed, every pointer may be null.
    struct Services {
        Audio::AudioPlayer* audioPlayer = nullptr;
        Master::IItemMaster* itemMaster = nullptr;
        Master::IBannedGiphyMaster* bannedGiphyMaster = nullptr;
        Master::IThemeMaster* themeMaster = nullptr;
        const User::IReadOnlyProfileModel* userProfile = nullptr;
        Brivel::Net::PostServiceRpcClient* postService = nullptr;
        User::AccountModel* userAccountModel = nullptr;
        ClientUser::ClientUserAvatarModel* userAvatarModel = nullptr;
        IUserInventoryModel* inventoryModel = nullptr;
        UserWishModel* userWishModel = nullptr;
        AwsFileUploader* fileUploader = nullptr;
        SaveData::LocalDbAccessor* localDbAccessor = nullptr;
    };

    // ArgumentNullException without the avatar model, the inventory or the local database.
    CoordModel(const Services& services, ThumbTextureFactory* thumbTextureFactory, std::string rentalShopId,
               std::vector<std::pair<std::string, bool>> rentalShopItem, Engine::DateTime rentalEndTime,
               std::shared_ptr<const InitialTrial::ShopDetailDisplayModel> initShopData,
               std::shared_ptr<const CoordSecondAvatarTutorialModel> secondAvatarTutorialModel);
    ~CoordModel();
    CoordModel(const CoordModel&) = delete;
    CoordModel& operator=(const CoordModel&) = delete;

    Tutorial::PostCreateTutorialModel& Tutorial() { return *tutorial; }
    Coord::Model& Coord() { return *coord; }
    Draft::Model& Draft() { return *draft; }
    // Ends the three models. Safe twice.
    void Dispose();

private:
    std::unique_ptr<Tutorial::PostCreateTutorialModel> tutorial;
    std::unique_ptr<Coord::Model> coord;
    std::unique_ptr<Draft::Model> draft;
    bool disposed = false;
};

}  // namespace Tamsine::Coord
