#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/Define.h"
#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/coord/model/CoordAvatarModel.h"
#include "app/coord/model/CoordAvatarThumbFactory.h"
#include "app/coord/model/CoordListItemData.h"
#include "app/coord/model/DecoModel.h"
#include "app/coord/model/MultiCoordModel.h"
#include "app/coord/model/filter/CoordFilterModel.h"
#include "app/coord/model/history/DecoHistoryModel.h"
#include "app/post/PostThumbAvatarInfo.h"
#include "app/savedata/record/AvatarMoverUnit.h"
#include "app/savedata/record/CoordItemDraftData.h"
#include "app/savedata/record/DecoDraftData.h"
#include "app/savedata/record/FaceCacheDraftData.h"
#include "app/savedata/record/PostTempDraftData.h"
#include "app/savedata/record/RentalPostTempDraftData.h"
#include "app/savedata/draft/CoordPostSettingAccessor.h"
#include "engine/core/DateTime.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "proto/item_enum.pb.h"

namespace Brivel::Net {
class PostServiceRpcClient;
}

namespace Tamsine {
class AwsFileUploader;
class Dragger;
class IUserInventoryModel;
class ThumbTextureFactory;
class UserWishModel;
namespace Audio {
class AudioPlayer;
}
namespace ClientUser {
class ClientUserAvatarModel;
class IReadOnlyProfileBasicModel;
}  // namespace ClientUser
namespace InitialTrial {
struct ShopDetailDisplayModel;
}
namespace Master {
class IBannedGiphyMaster;
class IItemMaster;
class IThemeMaster;
}  // namespace Master
namespace SaveData {
class ICoordDraftAccessor;
class ICoordSettingAccessor;
class LocalDbAccessor;
}  // namespace SaveData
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

// The coordinate being edited while the outfit scene is open: the avatars in the picture, the
// page list, the filter and blur, the icons of the other avatar and the modes of this visit (solo,
// mix, mash-up, several pictures, rental shop, initial trial, second-avatar introduction). Built
// once when the scene loads, disposed with it. Main thread.
class Model {
public:
    using RentalShopItem = std::pair<std::string, bool>;

    // Services are held, not owned. A null tutorial model is allowed; `initShopData` or
    // `secondAvatarTutorialModel` turn the working drafts off.
    Model(Audio::AudioPlayer* audioPlayer, Master::IItemMaster* itemMaster, Master::IBannedGiphyMaster* bannedGiphyMaster,
          Master::IThemeMaster* themeMaster, const User::IReadOnlyProfileModel* userProfile,
          Brivel::Net::PostServiceRpcClient* postService, User::AccountModel* userAccountModel,
          ClientUser::ClientUserAvatarModel& userAvatarModel, IUserInventoryModel& inventoryModel,
          UserWishModel* userWishModel, Tutorial::PostCreateTutorialModel* tutorialModel,
          AwsFileUploader* fileUploader, SaveData::LocalDbAccessor& localDbAccessor,
          ThumbTextureFactory* thumbTextureFactory, std::string rentalShopId,
          std::vector<RentalShopItem> rentalShopItem, Engine::DateTime rentalEndTime,
          std::shared_ptr<const InitialTrial::ShopDetailDisplayModel> initShopData,
          std::shared_ptr<const CoordSecondAvatarTutorialModel> secondAvatarTutorialModel);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    void SetDefaultMenu(UI::NewPostType type, EditMode startEditMode, std::int64_t avatarId);
    // 0 stands for the user's current avatar (0 when the user has none).
    void SetDefaultAvatarId(std::int64_t avatarId);
    void SetLastThemeSelectCategory(pb::ItemCategory category) { lastThemeSelectCategory = category; }
    void UpdateEditMode(EditMode editMode) { currentEditMode = editMode; }
    void UpdatePostType(UI::NewPostType postType) { currentPostType = postType; }
    // Null before sign-in.
    const ClientUser::IReadOnlyProfileBasicModel* GetUserProfiles() const;
    // The user's avatar's present name; none for an avatar the user does not own.
    std::optional<std::string> GetAvatarName(std::int64_t avatarId) const;
    // Cancels the work of the model (which ends the icon factory) and drops the icon
    // subscriptions. Safe twice.
    void Dispose();

    // Mode and source posts.
    bool IsMix() const { return mixInfo.has_value(); }
    bool IsMashup() const { return mashupInfo.has_value(); }
    bool IsSolo() const { return !IsMix() && !IsMashup(); }
    bool IsUseRental() const { return !useRentalShopItemIdAndAvatarIdDict.empty(); }
    std::string TargetPostId() const;
    std::string TargetMid() const;
    // Who may mix, or mash up, the source post; InvalidOperationException outside that mode.
    pb::MixMashUpPublishOption::Enum TargetTargetMixOption() const;
    pb::MixMashUpPublishOption::Enum TargetTargetMashupOption() const;
    // Rental items are in use, or a source post's picture is a rental post.
    bool IsUseRentalWithHost() const;
    // The avatars of the mix source's picture, and those it took from its own origin post (none
    // when the source carries no picture); InvalidOperationException outside a mix.
    const std::vector<Post::PostThumbAvatarInfo>& MixPostThumbAvatarInfos() const;
    const std::vector<Post::PostThumbAvatarInfo>& MixOriginPostThumbAvatarInfos() const;
    // The drafts are kept (neither the initial trial nor the second-avatar introduction).
    bool HasDraftAccessor() const { return coordDraftAccessor != nullptr; }
    const std::set<std::string>& NewGetItemIds() const { return newGetItemIds; }
    const std::map<std::string, std::int64_t>& UseRentalShopItemIdAndAvatarIdDict() const {
        return useRentalShopItemIdAndAvatarIdDict;
    }
    // The observable name of the user's current avatar; none without avatars.
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::string>> CurrentAvatarNameRp() const;
    std::int32_t UserAvatarCount() const;

    const std::string& RentalShopId() const { return rentalShopId; }
    const Engine::DateTime& RentalEndTime() const { return rentalEndTime; }
    std::int32_t CurrentPostIndex() const { return currentPostIndex; }
    void SetCurrentPostIndex(std::int32_t index) { currentPostIndex = index; }
    pb::ItemCategory LastThemeSelectCategory() const { return lastThemeSelectCategory; }
    UI::NewPostType DefaultMenuType() const { return defaultMenuType; }
    void SetDefaultMenuType(UI::NewPostType type) { defaultMenuType = type; }
    EditMode StartEditMode() const { return startEditMode; }
    void SetStartEditMode(EditMode editMode) { startEditMode = editMode; }
    std::int64_t DefaultAvatarId() const { return defaultAvatarId; }
    pb::ItemCategory CurrentCategory() const { return currentCategory; }
    void SetCurrentCategory(pb::ItemCategory category) { currentCategory = category; }
    UI::NewPostType CurrentPostType() const { return currentPostType; }
    EditMode CurrentEditMode() const { return currentEditMode; }
    const SaveData::CoordPostSettingAccessor::PostSettingData& PostSetting() const { return postSetting; }

    CoordAvatarModel& Avatar() { return *avatar; }
    Coord::MultiCoordModel& MultiCoordModel() { return *multiCoordModel; }
    Filter::CoordFilterModel& FilterModel() { return *filterModel; }
    CoordAvatarThumbFactory& AvatarThumbFactory() { return *avatarThumbFactory; }
    Engine::CancellationToken Token() const { return tokenSource->Token(); }

    // Preview and layer switches the presenters set and read.
    bool ShowRoom = false;
    bool ShowAvatar = false;
    bool IsLayerModeCustom = false;
    bool IsLayerModeTabDeco = false;
    // The user's avatars already stand where the working draft put them.
    bool SetInitialAvatarPosition = false;
    bool IsSwipeProcessing = false;
    // Set by the mix and mash-up loaders.
    std::optional<Define::CoordSceneParam> mixInfo;
    std::optional<Define::CoordSceneParam> mashupInfo;

    // Decorations of the page being edited.
    Coord::DecoModel& DecoModel() { return *decoModel; }
    // Fills the list when a page opens: from its working draft, else from the mash-up (taken
    // over) or mix (the user's own) source post. The number added.
    std::int32_t PreparingDeco();
    // From the working draft of the current page; -1 when there is none.
    std::int32_t AddDraftDeco();
    // A past post's decorations, as the user's own.
    void PreparingDecoFromLog(const std::vector<pb::EquippedItem>& decoList);
    DecoItem ConvertDecoItem(const ClientEquippedItem& deco, bool isInit) const;
    // A decoration moved, scaled or turned; ignored while the post is being saved.
    void DecoUpdate(const Dragger& dragger);

    // The decoration history, walked backwards only.
    Engine::Rx::Observable<std::pair<bool, bool>> DecoUndoObservable() const { return decoHistoryModel->PrevNextStatus(); }
    void PushDecoHistory(std::vector<DecoHistoryData> step);
    // Steps back one decoration step; none at the start.
    std::optional<std::vector<DecoHistoryData>> GetDecoHistory();
    void ReplaceDecoHistory(const std::string& newId, const Engine::ObjectRef<Engine::GameObject>& oldObject,
                            const Engine::ObjectRef<Engine::GameObject>& newObject);
    void NotificationDecoHistoryStatus() { decoHistoryModel->Notification(); }

    // The working copy in the local database: the rental shop's document in rental mode, else the
    // page's (the current page where none is named); nothing is kept while the drafts are off,
    // except the caption in memory. Only SavePostTempDraftData creates a document.
    void SavePostTempDraftData();
    void SavePostFilterTempDraftData();
    std::pair<PostBlurOptionData, PostFilterOptionData> GetPostFilterTempDraftData() const;
    // In a post of several pictures the caption goes to every page.
    void SaveCaptionBodyTempDraftData(const std::string& body);
    void SaveCaptionTagsTempDraftData(const std::vector<std::string>& tags);
    std::pair<std::string, std::vector<std::string>> GetCaptionTempDraftData() const;
    // The decoration model's save callback.
    void SaveDecoTempDraftData(const std::vector<DecoItem>& decoItems);
    std::optional<std::vector<SaveData::DecoDraftData>> GetDecoTempDraftData(std::int32_t index) const;
    void DeleteDecoTempDraft(std::int32_t index);
    // Placements of the shown avatars, through the per-page cache.
    void SaveMoverTempDraftData();
    void SaveMoverTempDraftDataIfNoData();
    void SaveMoverTempDraftDataIfNoTransformData();
    std::optional<std::vector<SaveData::AvatarMoverUnit>> GetMoverTempDraftData(std::int32_t index);
    void RemoveMoverTempDraftData(std::int32_t index, std::int64_t avatarId);
    void SaveHeadRotateTempDraftData();
    // The face record of (avatar, category) in the page's working draft.
    std::optional<SaveData::FaceCacheDraftData> GetDraftFacePartPositionData(pb::ItemCategory category,
                                                                             std::int32_t index,
                                                                             std::int64_t avatarId) const;
    // The avatars of the working draft, read as outside input: ids without a master row or of an
    // unknown category are dropped and each list is cut to 64 items.
    std::vector<SaveData::CoordItemDraftData> GetTempDraftCoordItemDrafts() const;
    bool HasTempDraft() const;
    // The saved draft the working copy belongs to; the working copy stays.
    void DeleteCurrentDraft();
    void DeleteTempDraftAll();
    // Pages of a post of several pictures, with the placement cache kept in step.
    void DeleteTempDraft(std::int32_t index);
    void DuplicateTempDraft(std::int32_t index);
    void MoveTempDraft(std::int32_t from, std::int32_t to);
    void SetPostSetting(SaveData::CoordPostSettingAccessor::PostSettingData settingData);
    void SaveApplyCoordSetting(bool isApply);
    // Raised while a publish runs.
    bool isSavingPost = false;

private:
    // The blur and filter stored with the working draft of this visit, when there is one.
    void SelectStoredFilter();
    void RestoreRentalInUse();
    bool WorkingDraftHasPlacements() const;
    void LoadPostSetting();

    // Working-draft routing. Documents that do not read are taken as absent.
    struct RoutedDraft {
        std::int32_t DraftId = 0;
        std::vector<SaveData::CoordItemDraftData> CoordItemDraftDataList;
        std::optional<SaveData::CoordRoomDraftData> CoordRoomDraftData;
        std::vector<SaveData::DecoDraftData> DecoDraftDataList;
        std::vector<SaveData::AvatarMoverUnit> AvatarMoverUnitList;
        std::optional<SaveData::CaptionDraftData> CaptionDraftData;
    };
    template <class Draft>
    static RoutedDraft RoutedFrom(Draft&& draft);
    std::optional<RoutedDraft> ReadRoutedDraft(std::int32_t index) const;
    std::optional<SaveData::PostTempDraftData> ReadPageDraft(std::int32_t index) const;
    std::optional<SaveData::RentalPostTempDraftData> ReadRentalDraft() const;
    template <class Write>
    void WriteDraft(const Write& write);
    void DropUnreadableDrafts();
    void UpdateCacheAvatarBodyTransform();
    void UpdateCacheAvatarHeadTransform();
    std::vector<SaveData::AvatarMoverUnit>& CurrentCacheList();
    // The page's placements for the cache: the stored ones, none when the page has no document.
    std::vector<SaveData::AvatarMoverUnit> StoredPlacements(std::int32_t index) const;
    std::vector<SaveData::AvatarMoverUnit> CachedOrStoredPlacements(std::int32_t index) const;
    void WarnUnreadableDraft() const;
    std::vector<DecoItem> StorableDecoItems(std::vector<DecoItem> items, const char* source) const;

    std::unique_ptr<Engine::CancellationTokenSource> tokenSource;
    Engine::CompositeDisposable opponentDisposable;
    Engine::CancellationTokenRegistration factoryDisposal;
    std::unique_ptr<CoordAvatarThumbFactory> avatarThumbFactory;
    std::vector<std::shared_ptr<UI::CoordListItemData>> allItems;
    std::vector<std::shared_ptr<UI::CoordListItemData>> rentalShopItems;
    std::vector<std::shared_ptr<UI::CoordListItemData>> displayItems;
    std::map<std::string, std::int64_t> useRentalShopItemIdAndAvatarIdDict;
    std::set<std::string> newGetItemIds;
    std::map<pb::ItemCategory, float> scrollPosList;
    std::map<pb::ItemCategory, std::vector<std::string>> layeringList;
    std::map<std::int32_t, std::vector<SaveData::AvatarMoverUnit>> avatarTransformDataDict;

    Audio::AudioPlayer* audioPlayer;
    Master::IItemMaster* itemMaster;
    Master::IBannedGiphyMaster* bannedGiphyMaster;
    Master::IThemeMaster* themeMaster;
    const User::IReadOnlyProfileModel* userProfile;
    Brivel::Net::PostServiceRpcClient* postService;
    User::AccountModel* userAccountModel;
    ClientUser::ClientUserAvatarModel& userAvatarModel;
    IUserInventoryModel& inventoryModel;
    UserWishModel* userWishModel;
    Tutorial::PostCreateTutorialModel* tutorialModel;
    AwsFileUploader* fileUploader;
    SaveData::LocalDbAccessor& localDbAccessor;
    SaveData::ICoordDraftAccessor* coordDraftAccessor = nullptr;
    SaveData::ICoordSettingAccessor* coordSettingAccessor = nullptr;
    ThumbTextureFactory* thumbTextureFactory;
    std::shared_ptr<const InitialTrial::ShopDetailDisplayModel> initShopData;
    std::shared_ptr<const CoordSecondAvatarTutorialModel> secondAvatarTutorialModel;

    std::unique_ptr<CoordAvatarModel> avatar;
    std::unique_ptr<Coord::MultiCoordModel> multiCoordModel;
    std::unique_ptr<Filter::CoordFilterModel> filterModel;
    std::unique_ptr<Coord::DecoModel> decoModel;
    std::unique_ptr<DecoHistoryModel> decoHistoryModel;

    std::string rentalShopId;
    std::vector<RentalShopItem> rentalShopItem;
    Engine::DateTime rentalEndTime;
    std::int32_t currentPostIndex = 0;
    pb::ItemCategory lastThemeSelectCategory = pb::DRESS;
    UI::NewPostType defaultMenuType = UI::NewPostType::None;
    EditMode startEditMode = EditMode::AvatarOrRoom;
    std::int64_t defaultAvatarId = 0;
    pb::ItemCategory currentCategory = pb::ITEM_CATEGORY_NONE;
    UI::NewPostType currentPostType = UI::NewPostType::Avatar;
    EditMode currentEditMode = EditMode::AvatarOrRoom;
    SaveData::CoordPostSettingAccessor::PostSettingData postSetting;
    // Caption kept in memory while the drafts are off.
    std::string tutorialSaveBody;
    std::vector<std::string> tutorialSaveTags;
    mutable bool unreadableDraftWarned = false;
};

}  // namespace Tamsine::Coord
