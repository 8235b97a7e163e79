/*
 * Builds the outfit scene's three models from borrowed services and ends the outfit and draft
 * models once. The tutorial model is made first because the outfit model receives a raw pointer to
 * it.
 */
#include "app/coord/scene/CoordModel.h"

#include "app/coord/draft/Model.h"
#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/coord/model/Model.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

CoordModel::CoordModel(const Services& services, ThumbTextureFactory* thumbTextureFactory, std::string rentalShopId,
                       std::vector<std::pair<std::string, bool>> rentalShopItem, Engine::DateTime rentalEndTime,
                       std::shared_ptr<const InitialTrial::ShopDetailDisplayModel> initShopData,
                       std::shared_ptr<const CoordSecondAvatarTutorialModel> secondAvatarTutorialModel) {
    // These three are dereferenced here or below, so they are checked before anything is built.
    // The other services are passed on as pointers and may stay null.
    if (!services.userAvatarModel) throw Engine::ArgumentNullException("userAvatarModel");
    if (!services.inventoryModel) throw Engine::ArgumentNullException("inventoryModel");
    if (!services.localDbAccessor) throw Engine::ArgumentNullException("localDbAccessor");
    tutorial = std::make_unique<Tutorial::PostCreateTutorialModel>(services.localDbAccessor->TutorialDataAccessor());
    coord = std::make_unique<Coord::Model>(
        services.audioPlayer, services.itemMaster, services.bannedGiphyMaster, services.themeMaster,
        services.userProfile, services.postService, services.userAccountModel, *services.userAvatarModel,
        *services.inventoryModel, services.userWishModel, tutorial.get(), services.fileUploader,
        *services.localDbAccessor, thumbTextureFactory, std::move(rentalShopId), std::move(rentalShopItem),
        rentalEndTime, std::move(initShopData), std::move(secondAvatarTutorialModel));
    draft = std::make_unique<Draft::Model>(services.localDbAccessor);
}

CoordModel::~CoordModel() { Dispose(); }

// Leaves the objects allocated, so references handed out earlier stay valid until destruction. The
// destructor calls this again, which the flag turns into a no-op; the members then go in reverse
// order, the outfit model before the tutorial model it was given.
void CoordModel::Dispose() {
    if (disposed) return;
    disposed = true;
    if (draft) draft->Dispose();
    if (coord) coord->Dispose();
}

}  // namespace Tamsine::Coord
