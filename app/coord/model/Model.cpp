/*
 * Sets up the state of one outfit-editing visit, answers questions about its mode, source post and
 * avatars, and shuts it down. The constructor builds the sub-models in dependency order and,
 * between those steps, restores the filter, the rentals in use and the post settings from local
 * storage. The mode queries read mixInfo and mashupInfo, which stay empty until a source post is
 * loaded, so before that the visit counts as solo. Teardown runs through Dispose, which the
 * destructor also calls.
 */
#include "app/coord/model/Model.h"

#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/post/PostThumbInfo.h"
#include "app/room/Room.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/AvatarData.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserProfileModel.h"
#include "app/user/AccountModel.h"
#include "app/user/UserInventoryModel.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

// The parameters hide the members of the same name in the body. Those moved from in the
// initializer list, such as rentalShopId and initShopData, must not be read there, so the body
// reaches the members through this->.
Model::Model(Audio::AudioPlayer* audioPlayer, Master::IItemMaster* itemMaster,
             Master::IBannedGiphyMaster* bannedGiphyMaster, Master::IThemeMaster* themeMaster,
             const User::IReadOnlyProfileModel* userProfile, Brivel::Net::PostServiceRpcClient* postService,
             User::AccountModel* userAccountModel, ClientUser::ClientUserAvatarModel& userAvatarModel,
             IUserInventoryModel& inventoryModel, UserWishModel* userWishModel,
             Tutorial::PostCreateTutorialModel* tutorialModel, AwsFileUploader* fileUploader,
             SaveData::LocalDbAccessor& localDbAccessor, ThumbTextureFactory* thumbTextureFactory,
             std::string rentalShopId, std::vector<RentalShopItem> rentalShopItem, Engine::DateTime rentalEndTime,
             std::shared_ptr<const InitialTrial::ShopDetailDisplayModel> initShopData,
             std::shared_ptr<const CoordSecondAvatarTutorialModel> secondAvatarTutorialModel)
    : tokenSource(std::make_unique<Engine::CancellationTokenSource>()),
      audioPlayer(audioPlayer),
      itemMaster(itemMaster),
      bannedGiphyMaster(bannedGiphyMaster),
      themeMaster(themeMaster),
      userProfile(userProfile),
      postService(postService),
      userAccountModel(userAccountModel),
      userAvatarModel(userAvatarModel),
      inventoryModel(inventoryModel),
      userWishModel(userWishModel),
      tutorialModel(tutorialModel),
      fileUploader(fileUploader),
      localDbAccessor(localDbAccessor),
      thumbTextureFactory(thumbTextureFactory),
      initShopData(std::move(initShopData)),
      secondAvatarTutorialModel(std::move(secondAvatarTutorialModel)),
      rentalShopId(std::move(rentalShopId)),
      rentalShopItem(std::move(rentalShopItem)),
      rentalEndTime(rentalEndTime) {
    // Indexing a map inserts the missing key, so both categories have an empty list from the start
    // and a reader of LayeringList finds them.
    layeringList[pb::TOP];
    layeringList[pb::BOTTOM];
    historyModel = std::make_unique<CoordHistoryModel>();
    // The trials start from fixed outfits and rooms and keep no drafts of their own.
    const bool draftsOff = this->secondAvatarTutorialModel || this->initShopData;
    // Null is the sign for drafts being off, which HasDraftAccessor reports. The setting accessor
    // below is set in either case, so LoadPostSetting works in the trials too.
    coordDraftAccessor = draftsOff ? nullptr : &localDbAccessor;
    coordSettingAccessor = &localDbAccessor;
    multiCoordModel = std::make_unique<Coord::MultiCoordModel>(coordDraftAccessor);
    avatarThumbFactory = std::make_unique<CoordAvatarThumbFactory>();
    // Cancelling the token disposes the icon factory. The raw pointer holds because the destructor
    // calls Dispose, and so cancels, while the members still exist.
    factoryDisposal = tokenSource->Token().Register([factory = avatarThumbFactory.get()] { factory->Dispose(); });
    filterModel = std::make_unique<Filter::CoordFilterModel>(inventoryModel);
    // Capturing this is sound because the model owns the decoration model and cannot be copied.
    decoModel = std::make_unique<Coord::DecoModel>([this](const std::vector<DecoItem>& items) { SaveDecoTempDraftData(items); });
    decoHistoryModel = std::make_unique<DecoHistoryModel>();
    DropUnreadableDrafts();
    // Needs filterModel and coordDraftAccessor, both set above.
    SelectStoredFilter();
    // Rental visits neither read nor store new marks.
    if (this->rentalShopId.empty())
        for (const std::string& id : localDbAccessor.NewGetItemIdCache().GetAll()) newGetItemIds.insert(id);
    BuildItemLists();
    BuildRentalItems();
    AppendInitShopItems();
    // The theme and avatar models are handed allItems, so they come after the three list steps
    // above.
    themeModel = std::make_unique<Coord::ThemeModel>(themeMaster, allItems, itemMaster);
    avatar = std::make_unique<CoordAvatarModel>(allItems);
    RestoreRentalInUse();
    SetInitialAvatarPosition = WorkingDraftHasPlacements();
    LoadPostSetting();
    // Receives the model itself, so it is built after the parts above. coordLogModel does not
    // exist yet at this point, so Log() must not be called from that constructor.
    coordAIModel = std::make_unique<CoordAIModel>(inventoryModel.AllItems(), *this);
    coordLogModel = std::make_unique<CoordLogModel>(userAccountModel, postService, bannedGiphyMaster);
}

Model::~Model() {
    *alive = false;
    Dispose();
}

void Model::SelectStoredFilter() {
    // At construction currentPostIndex is still 0, so this reads the first page. Without a draft
    // or its room data the filter model keeps its own defaults; blur and filter are restored
    // independently.
    const auto draft = ReadRoutedDraft(currentPostIndex);
    if (!draft || !draft->CoordRoomDraftData) return;
    const auto& room = *draft->CoordRoomDraftData;
    if (room.PostBlurOptionData) filterModel->SetSelectedBlurType(room.PostBlurOptionData->BlurType());
    if (room.PostFilterOptionData) filterModel->SetSelectedFilterId(room.PostFilterOptionData->FilterId());
}

void Model::RestoreRentalInUse() {
    if (rentalShopId.empty()) return;
    const auto draft = ReadRentalDraft();
    if (!draft) return;
    // A restored entry makes IsUseRental true at once, before the user picks anything.
    for (const auto& [itemId, avatarId] : draft->UseRentalShopItemIdAndAvatarIdDict)
        useRentalShopItemIdAndAvatarIdDict[itemId] = avatarId;
}

bool Model::WorkingDraftHasPlacements() const {
    const auto draft = ReadRoutedDraft(0);
    return draft && !draft->AvatarMoverUnitList.empty();
}

void Model::LoadPostSetting() { postSetting = coordSettingAccessor->CoordPostSettingAccessor().Get(); }

void Model::SetDefaultMenu(UI::NewPostType type, EditMode editMode, std::int64_t avatarId) {
    defaultMenuType = type;
    startEditMode = editMode;
    SetDefaultAvatarId(avatarId);
}

void Model::SetDefaultAvatarId(std::int64_t avatarId) {
    if (avatarId == 0) {
        const auto current = userAvatarModel.GetCurrentAvatar();
        avatarId = current ? current->AvatarId() : 0;
    }
    defaultAvatarId = avatarId;
}

const ClientUser::IReadOnlyProfileBasicModel* Model::GetUserProfiles() const {
    // A missing profile model and a missing own user both end in null. The returned pointer refers
    // into the user model and is not the caller's to delete.
    const ClientUser::IReadOnlyClientUserModel* myself = userProfile ? userProfile->MyselfClientUserModel() : nullptr;
    return myself ? &myself->Basic() : nullptr;
}

std::optional<std::string> Model::GetAvatarName(std::int64_t avatarId) const {
    const auto data = userAvatarModel.GetAvatar(avatarId);
    if (!data) return std::nullopt;
    return data->Name().Value();
}

std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::string>> Model::CurrentAvatarNameRp() const {
    const auto current = userAvatarModel.GetCurrentAvatar();
    if (!current) return std::nullopt;
    // Belongs to the avatar that is current at the call; ask again after a switch.
    return current->Name();
}

std::int32_t Model::UserAvatarCount() const { return userAvatarModel.AvatarCount(); }

std::string Model::TargetPostId() const {
    // The mix source wins if both are set, and a solo post gives an empty string. TargetMid
    // follows the same order.
    if (mixInfo) return mixInfo->postId;
    if (mashupInfo) return mashupInfo->postId;
    return "";
}

std::string Model::TargetMid() const {
    if (mixInfo) return mixInfo->targetMid;
    if (mashupInfo) return mashupInfo->targetMid;
    return "";
}

pb::MixMashUpPublishOption::Enum Model::TargetTargetMixOption() const {
    if (!mixInfo) throw Engine::InvalidOperationException("The outfit is not a mix.");
    return mixInfo->targetMixOption;
}

bool Model::IsUseRentalWithHost() const {
    const auto rentalSource = [](const std::optional<Define::CoordSceneParam>& source) {
        // A source may come without picture info, which counts as not rental.
        return source && source->info && source->info->IsRentalPost;
    };
    return IsUseRental() || rentalSource(mixInfo) || rentalSource(mashupInfo);
}

const std::vector<Post::PostThumbAvatarInfo>& Model::MixPostThumbAvatarInfos() const {
    // A static empty list lets the method return a reference when the source has no picture info.
    // Otherwise the reference points into mixInfo's data and must not outlive it.
    static const std::vector<Post::PostThumbAvatarInfo> none;
    if (!mixInfo) throw Engine::InvalidOperationException("The outfit is not a mix.");
    return mixInfo->info ? mixInfo->info->postThumbAvatarInfos : none;
}

const std::vector<Post::PostThumbAvatarInfo>& Model::MixOriginPostThumbAvatarInfos() const {
    static const std::vector<Post::PostThumbAvatarInfo> none;
    if (!mixInfo) throw Engine::InvalidOperationException("The outfit is not a mix.");
    return mixInfo->info ? mixInfo->info->originPostThumbAvatarInfos : none;
}

pb::MixMashUpPublishOption::Enum Model::TargetTargetMashupOption() const {
    if (!mashupInfo) throw Engine::InvalidOperationException("The outfit is not a mash-up.");
    return mashupInfo->targetMashupOption;
}

void Model::Dispose() {
    // A second call skips the cancel, while the two disposals below run each time. Cancel comes
    // before the source's Dispose because the icon factory's clean-up hangs on it.
    if (tokenSource && !tokenSource->IsCancellationRequested()) {
        tokenSource->Cancel();
        tokenSource->Dispose();
    }
    opponentDisposable.Dispose();
    if (coordLogModel) coordLogModel->Dispose();
}

}  // namespace Tamsine::Coord
