#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/CoordHistory.h"
#include "app/coord/Define.h"
#include "app/coord/EditMode.h"
#include "app/coord/FaceParam.h"
#include "app/coord/IAvatarInventory.h"
#include "app/coord/NewPostType.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/coord/model/AIData.h"
#include "app/coord/model/CoordAIModel.h"
#include "app/coord/model/CoordAvatarModel.h"
#include "app/coord/model/CoordLogModel.h"
#include "app/coord/model/RecreateItemInfo.h"
#include "app/ui/coord/CategoryListItem.h"
#include "app/coord/model/CoordAvatarThumbFactory.h"
#include "app/coord/model/CoordListItemData.h"
#include "app/ui/coord/CoordListUsingItemGroup.h"
#include "app/coord/model/DecoModel.h"
#include "app/coord/model/MultiCoordModel.h"
#include "app/coord/model/ThemeModel.h"
#include "app/define/UserEvent.h"
#include "app/coord/model/filter/CoordFilterModel.h"
#include "app/coord/model/history/CoordHistoryModel.h"
#include "app/coord/model/history/DecoHistoryModel.h"
#include "app/filter/IFilter.h"
#include "app/master/IItemMaster.h"
#include "app/post/Define.h"
#include "app/post/PostThumbAvatarInfo.h"
#include "app/savedata/record/AvatarMoverUnit.h"
#include "app/savedata/record/CoordItemDraftData.h"
#include "app/savedata/record/DecoDraftData.h"
#include "app/savedata/record/FaceCacheDraftData.h"
#include "app/savedata/record/PostTempDraftData.h"
#include "app/savedata/record/RentalPostTempDraftData.h"
#include "app/savedata/draft/CoordPostSettingAccessor.h"
#include "app/savedata/draft/CoordResetStateAccessor.h"
#include "engine/core/DateTime.h"
#include "engine/core/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/item_enum.pb.h"
#include "proto/post.pb.h"
#include "proto/useritem.pb.h"

namespace Engine {
class Camera;
class Texture2D;
class Transform;
}  // namespace Engine

namespace Brivel::Net {
class PostServiceRpcClient;
}

namespace Engine {
class Transform;
}

namespace Tamsine {
class Avatar;
class AwsFileUploader;
class Dragger;
class IUserInventoryModel;
class Room;
class RoomItemObject;
class ThumbTextureFactory;
class UserItemData;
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
class Model final : public IAvatarInventory {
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
    ~Model() override;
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

    // ---- Item lists, new-item marks and counts (ModelItems.cpp) ----
    using ItemDataPtr = std::shared_ptr<UI::CoordListItemData>;
    using BadgeType = UI::CategoryListItem::BadgeType;

    // Null without an item or its master row.
    ItemDataPtr CreateItemData(const std::shared_ptr<UserItemData>& item, bool isRental, bool isNewGet,
                               bool hasRentaled);
    ItemDataPtr CreateRentalItemData(const Master::IItemMaster::ItemData& master, bool hasRentaled);
    ItemDataPtr CreateInitItemData(const Master::IItemMaster::ItemData& master);
    // Rebuilds the display list of the category (ThemeAll lists ThemeAvatar, None everything).
    void ChangeCategory(pb::ItemCategory itemCategory, const Tamsine::Filter::IFilter& filter);
    std::int32_t GetCount() const { return static_cast<std::int32_t>(displayItems.size()); }
    // Null for an index out of range.
    ItemDataPtr GetData(std::int32_t index) const;
    std::int32_t GetCountByCategory(pb::ItemCategory category) const;
    // The first write of a category stores its default (the top of the grid) instead of `pos`.
    void SetScrollPos(pb::ItemCategory category, float pos);
    float GetScrollPos(pb::ItemCategory category) const;
    std::vector<std::pair<pb::ItemCategory, BadgeType>> GetCategoryBadgeStatuses() const;
    // In memory only; UpdateNewGetItem stores the set.
    void RemoveNewGetItem(const std::vector<std::string>& itemIds);
    void UpdateNewGetItem();
    void SetSelectOption(std::string_view itemId, bool isSelect);
    void ResetSelectOption();
    void UpdateSelectStatus(bool status);
    // The framed (worn or placed) ids of those categories, owned list first.
    std::vector<std::string> GetCategoryItems(const std::vector<pb::ItemCategory>& categories) const;
    // The items of the category the source post's shown avatars wear, in the filter's order, each
    // with the icons of the avatars wearing it.
    std::vector<UI::CoordListUsingItemGroup::ItemData> GetUsingItemList(pb::ItemCategory category,
                                                                        const Tamsine::Filter::IFilter& filter);
    // Null or empty does nothing.
    void UpdateItemUseTime(const google::protobuf::RepeatedPtrField<pb::ItemUseTime>* useTimes);
    std::int32_t GetInventoryItemCount(std::string_view itemId) const override;
    // Avatars of mine wearing it, a rental copy in use not counted.
    std::int32_t GetAvatarEquippedCount(std::string_view itemId) const override;
    bool IsInitItem(std::string_view itemId) const override;
    const std::vector<ItemDataPtr>& AllItems() const { return allItems; }
    const std::vector<ItemDataPtr>& RentalShopItems() const { return rentalShopItems; }
    // The owned list item of the id; null when none.
    ItemDataPtr FindOwnedItem(std::string_view itemId) const;
    ItemDataPtr FindRentalItem(std::string_view itemId) const;

    // ---- Equip rules, accessories and rentals (ModelEquip.cpp) ----
    struct RentalSelectedItem {
        std::string itemId;
        pb::ItemRarity::Enum rarity = pb::ItemRarity::NONE;
        bool selected = false;
        // Worn by another avatar of mine.
        bool isOtherAvatar = false;
        bool hasRentaled = false;
        UI::CoordListItemData::TextureProperty avatarIcon;
    };
    struct AttachableAndFailedItems {
        std::vector<std::string> attachable;
        std::vector<std::string> failed;
    };

    bool CanEquip(std::string_view itemId, bool isRentalItem, bool& isRentalEquippedCurrent) const;
    // False for a skin or an item without art; fails when the item's load fails.
    Engine::Task<bool> AttachItem(std::string itemId, bool isRentalItem, bool ignoreHistory);
    void DetachItem(std::string_view itemId, bool ignoreHistory);
    // Without history; the selection frames are left cleared.
    void DetachAllItems();
    void ChangeStatusSameItem(const std::string& itemId, bool isRental);
    void ChangeAttachOrder(std::string_view itemId1, std::string_view itemId2);
    void InitializeAccessoryList();
    void InitializeLayeringList();
    // The live list, oldest first; null without a current avatar or for another category.
    std::vector<std::string>* GetCurrentAvatarAccessoryItems(pb::ItemCategory category);
    bool GetIsRentalEquipped(std::string_view itemId, std::int64_t& avatarId) const;
    bool GetIsRentalCurrentMyAvatar(std::string_view itemId) const;
    bool GetHasRentedStatus(std::string_view itemId) const;
    std::vector<RentalSelectedItem> GetRentalSelectedList(pb::ItemCategory category, const Tamsine::Filter::IFilter& filter);
    // True when the id went in or an accessory or layer was dropped silently; false when a
    // substitute (or nothing) went in instead.
    bool AddListOnlyOwnItem(std::vector<std::string>& list, const std::string& itemId, pb::ItemCategory category,
                            std::int64_t avatarId) const;
    std::optional<std::string> GetNewestItemIdByCategory(pb::ItemCategory category) const;
    // A stored id list reduced to what can be worn. Without a list both lists are empty.
    AttachableAndFailedItems GetAttachableAndFailedItems(const std::vector<std::string>* itemIdList,
                                                         std::int64_t avatarId) const;
    std::vector<pb::EquippedItem> ToEquippedItemList(const Tamsine::Avatar& avatar) const;
    std::vector<pb::EquippedItem> GetFashionItemsFromAvatar(std::int64_t avatarId) const;
    const std::map<pb::ItemCategory, std::vector<std::string>>& LayeringList() const { return layeringList; }
    // The room of the picture; null until it is built.
    Tamsine::Room* Room() const { return room.get(); }
    void SetRoom(std::unique_ptr<Tamsine::Room> newRoom);

    // ---- Room and layout templates (ModelRoom.cpp) ----
    // Builds the room of the picture under `root` from the start room items, adds the newest
    // owned backdrop when none came, and starts the room's music. Null when the room cannot be
    // built.
    Engine::Task<Tamsine::Room*> CreateRoomAsync(Engine::Transform* root, Engine::CancellationToken cancellationToken = {});
    std::vector<std::string> GetInitRoomItemIdList(std::int64_t avatarId) const;
    std::vector<std::string> GetInitSecondAvatarTutorialRoomItemIdList() const;
    // Backdrop and music replace theirs, a layer drops the oldest of three, a place item sets
    // every avatar of the picture on its slots. Null without a room, a master row or the object.
    Engine::Task<RoomItemObject*> AttachRoomItem(std::string itemId, bool isRentalItem, bool ignoreHistory);
    // Every room item of the category, without an undo step; the removed ids, the last first.
    std::vector<std::string> DetachRoomItem(pb::ItemCategory category);
    // One room layer, with an undo step; anything else the room holds stays.
    void DetachRoomItem(std::string_view itemId);
    // Backdrop, layers and places out; the music stays. No undo step.
    void ResetRoomItem();
    std::vector<std::string> GetAttachRoomItemId(pb::ItemCategory category) const;
    // The room as wire items (id and category only), in room order, places left out.
    std::vector<pb::EquippedItem> GetRoomItems() const;
    bool IsEquippedRoom(std::string_view itemId) const;
    // The layout templates for the shown avatars, by item id; ArgumentOutOfRangeException unless
    // one to four avatars are shown.
    std::vector<Master::IItemMaster::ItemData> GetTemplate() const;

    // ---- Face options (ModelFace.cpp) ----
    // The height of a face part (Eye, Eyebrow, Nose or Lip), applied and stored as a whole step.
    void SetFacePartsOffset(pb::ItemCategory category, float position);
    // The stores write the working draft in use only; the caller has applied the value.
    void SaveMyAvatarFacePartsOffset(pb::ItemCategory category, std::int32_t position);
    void SaveMyAvatarEyeScale(std::int32_t scale);
    void SaveMyAvatarEyeDistance(std::int32_t distance);
    void SaveMyAvatarEyeColorTint(std::int32_t colorTint);
    void SaveMyAvatarBrightness(std::int32_t brightness);
    void SaveMyAvatarHeadScale(std::int32_t headScale);
    // Applied to the current avatar of mine and stored.
    void SaveEyebrowOnHair(bool on);
    // Every option of every avatar of mine, read from its avatar; the current avatar stays.
    void SaveMyAvatarFaceOptionAll();
    // One option (HairBrightness to EyeColorTint) back to its default, applied and stored.
    void ResetFaceOption(pb::ItemCategory subCategory);
    // The skin of the current avatar of mine; an empty id changes nothing.
    void SetBodyColor(const std::string& skinItemId, bool ignoreHistory, bool isDraftSave);
    // ---- Mix and mash-up sources (ModelSource.cpp) ----
    // Take the source post over when the scene loads. The source is another user's data: item
    // ids without a master row are dropped, at most four avatars and 64 items each are kept, and
    // placements are held to +-10,000 and scales to 0.01-100.
    void LoadMix(Define::CoordSceneParam param);
    void LoadMashUp(Define::CoordSceneParam param);
    // The placement of a source avatar in the mix source picture; none outside a mix or for an
    // avatar the picture does not have.
    std::optional<ClientAvatarPosition> MixHostAvatarPosition(std::int64_t avatarId) const;
    // The source picture's room items; null for a solo post.
    const std::vector<ClientEquippedItem>* GetCollaboratorRoomItems() const;
    // Marks, from scratch, the list entries of the items the user's other avatar wears, and
    // renders its head icon when it stands in the picture.
    void SetOpponentItem();

    // ---- Avatar set-up and start outfits (ModelAvatarSetup.cpp) ----
    // Builds and registers every avatar of mine under `avatarRoot`; false when some item of the
    // working draft could not be put on any more.
    Engine::Task<bool> CreateMyAvatarAsync(Engine::Transform* avatarRoot);
    AttachableAndFailedItems GetInitFashionItemIdList(std::int64_t avatarId);
    // The items of the initial trial shop's first model post the user may wear, fashion first.
    std::vector<std::string> GetInitShopItems(bool fashion, bool room, std::int64_t avatarId) const;
    // The last stored outfit and room of the avatar, reduced to what the user may wear.
    std::vector<std::string> GetLastCoord(std::int64_t avatarId, bool fashion, bool room);
    // Each required category the current avatar of mine lacks gets the newest owned item (the
    // default face line), as an undo step each; a category of which nothing is owned stays empty.
    Engine::Task<void> AttachAvatarItemLackOfRequiredCategory();
    FaceParam GetInitFaceParam(std::int64_t avatarId) const;
    // Degrees.
    float GetInitHeadRotation(std::int64_t avatarId);
    // The avatar's placement stored for the page; none when the page or the avatar has none.
    std::optional<ClientAvatarPosition> GetActualAvatarPosition(std::int32_t index, std::int64_t avatarId);
    // The one-time start placement of the avatars of mine (every time in a mash-up); false when
    // nothing moved.
    bool TrySetInitialMyAvatarPosition();
    // The avatar's place in the render area, origin at its centre, through the post camera.
    static Engine::Vector3 GetAvatarUIPos(const Tamsine::Avatar& body, const Engine::Camera& camera, float renderW,
                                          float renderH, float frameW, float frameH);

    // ---- Picture and avatar thumbnails (ModelThumbnail.cpp) ----
    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    using Bytes = std::vector<std::uint8_t>;
    // Largest picture the model encodes: the post picture.
    static constexpr int MaxEncodeWidth = Post::Define::PostWidth;
    static constexpr int MaxEncodeHeight = Post::Define::PostHeight;

    // An avatar of the picture: its worn items and skin, its live face options and its placement
    // stored for the current page (else where it stands). ArgumentException for an avatar that is
    // not in the picture.
    ThumbnailCreator::CreateParameter CreateAvatarThumbParameter(std::int64_t avatarId);
    // A page described from its working draft (the rental shop's in rental mode); false, with
    // every output emptied, when drafts are off, the document or its room is missing, or a shown
    // avatar has no face list or no stored placement. Balloon texts only with `includeBalloonText`.
    bool TryCreateDraftThumbParameter(std::int32_t index, std::vector<ThumbnailCreator::CreateParameter>& avatarParams,
                                      ThumbnailCreator::CreateRoomParameter& roomParam,
                                      std::vector<ClientEquippedItem>& decoDatas, bool includeBalloonText);
    // The first record of each face category; zeros where there is none.
    static FaceParam CreateFaceParam(const std::vector<SaveData::FaceCacheDraftData>& faceCacheDraftDataList);
    // The stored draft decoration as the picture renderer draws it.
    static ClientEquippedItem ConvertDraftDeco(const SaveData::DecoDraftData& deco, bool includeBalloonText);

    // The textures below belong to the caller; null when the render was cancelled.
    // One avatar alone at its placement, Body size, transparent.
    Engine::Task<TexturePtr> CreateAvatarThumbnailTexture(std::int64_t avatarId);
    // The whole picture: shown avatars, room with blur and filter, every decoration.
    Engine::Task<TexturePtr> CreateFullThumbnailTexture(Engine::CancellationToken token);
    Engine::Task<TexturePtr> CreateWithoutDecoFullThumbnailTexture();
    // The publish copy of the whole picture: half its width and height, JPEG at quality 75;
    // nothing when the render was cancelled.
    Engine::Task<std::optional<Bytes>> CreateFullThumbnail(Engine::CancellationToken token);
    // Head pictures (JPEG on white, default placement) of the avatars, in id order, rendered at once.
    Engine::Task<std::vector<std::optional<Bytes>>> CreateFaceThumbnails(std::vector<std::int64_t> avatarIds,
                                                                         Engine::CancellationToken token);
    // The page's picture through the texture factory's cache (the factory keeps the texture);
    // null when the page cannot be described, there is no factory, or the wait was cancelled.
    Engine::Task<TexturePtr> CreateDraftThumb(std::int32_t index, Engine::CancellationToken ct);
    // The factory's key of a page picture: equal descriptions give equal keys.
    static std::string DraftThumbKey(const std::vector<ThumbnailCreator::CreateParameter>& avatarParams,
                                     const ThumbnailCreator::CreateRoomParameter& roomParam,
                                     const std::vector<ClientEquippedItem>& decoDatas);
    // The icon of the user's other avatar, filled in when its render ends; empty for a user with
    // one avatar.
    Engine::Rx::ReadOnlyReactiveProperty<TexturePtr> GetOpponentIconTex();
    // PNG, or JPEG at quality 75; InvalidOperationException for a texture over the picture size.
    static Bytes EncodePicture(const Engine::Texture2D& texture, ThumbnailCreator::ImageType imageType);

    // ---- Item undo history (ModelHistory.cpp) ----
    Engine::Rx::Observable<CoordHistoryModel::Status> UndoObservable() const { return historyModel->PrevNextStatus(); }
    // Undoes or redoes one step: the entries put back on (undo: the detach list; redo: the attach
    // list); none when there was no step.
    Engine::Task<std::optional<std::vector<CoordHistoryData>>> ApplyHistory(bool isPrev);
    Engine::Task<bool> ApplyItemHistory(Master::IItemMaster::ItemData row, bool isPrev, bool isAttach);
    Engine::Task<void> ApplyRoomItemHistory(Master::IItemMaster::ItemData row, bool isPrev, bool isAttach);
    void ClearHistory() { historyModel->ClearHistory(); }
    CoordHistoryModel& HistoryModel() { return *historyModel; }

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

    // The theme tabs over every list item: the owned ones, then the rental shop's.
    Coord::ThemeModel& Theme() { return *themeModel; }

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
    // Raised while a publish runs, and kept raised after one the server took (SUCCESS,
    // INITIAL_TRIAL_USED, CAN_NOT_SELECT_SHOP) while the scene leaves; while it is raised the
    // placement and decoration stores do nothing.
    bool isSavingPost = false;

    // ---- Item reset and recreate (ModelReset.cpp) ----
    using ResetStatus = std::vector<std::pair<pb::ItemCategory, bool>>;
    // The user's switches in the default table's order (a category without a stored switch takes
    // the table's default); empty without a setting store.
    ResetStatus GetCoordResetSettingStatus() const;
    // Simple without a setting store or a stored state.
    SaveData::Coord::CoordResetStateAccessor::ResetState GetPrevCoordResetState() const;
    void SaveCoordResetState(SaveData::Coord::CoordResetStateAccessor::ResetType type);
    // One switch; a category outside the default table stores nothing.
    void SetCoordSetting(pb::ItemCategory category, bool isOn);
    // Takes off what the default table (isDefault) or the user's switches name on the current
    // avatar of mine and puts the newest owned item back where a category may not stay empty; in
    // a solo post also the room categories switched on. One undo step unless ignoreHistory. A
    // category without a free replacement keeps the worn item.
    Engine::Task<void> ResetItems(bool isDefault, bool ignoreHistory);
    // Puts an outfit on the current avatar of mine (and its room items into the room); the items
    // that had to be replaced by the newest owned item of their category.
    Engine::Task<std::vector<RecreateItemInfo>> AttachRecreateItemList(std::vector<RecreateItemInfo> infos,
                                                                       bool isCheckRequiredItems);

    // ---- Outfit suggestions (ModelAI.cpp) ----
    using AISuggestions = std::vector<std::shared_ptr<AIData>>;
    // Opens the editor's loading indicator; the scope closes it.
    using LoadingScopeFactory = std::function<Engine::Disposable()>;
    // Four suggestions for the picture, rendered; the previous list unchanged when the number of
    // shown avatars is the same and isReload is false.
    Engine::Task<AISuggestions> GetAIData(LoadingScopeFactory loadingScope, bool isReload);
    void SelectAIData(std::int32_t index) { coordAIModel->Select(index); }
    // Null outside the last list.
    std::shared_ptr<AIData> GetAIData(std::int32_t index) const { return coordAIModel->GetAIData(index); }
    CoordAIModel& AIModel() { return *coordAIModel; }
    // Stands in for the suggestion renders (tests and benchmarks); empty restores the real one.
    using AIRenderer = std::function<Engine::Task<TexturePtr>(const AIData&, Engine::CancellationToken)>;
    void SetAIRenderer(AIRenderer renderer) { aiRenderer = std::move(renderer); }

    // ---- Past posts (CoordLogModel) ----
    CoordLogModel& Log() { return *coordLogModel; }

    // ---- Publishing (ModelPublish.cpp) ----
    using NewPostResponsePtr = std::shared_ptr<const pb::NewPostResponse>;
    // A caption longer than this (UTF-16 units) is refused before anything is rendered or sent.
    static constexpr std::size_t MaxCaptionBodyLength = 1000;

    // Publishes the one picture: a solo post, a mix or a mash-up. Null when cancelled, when a
    // render, the upload or the request failed, or while another publish runs; otherwise the
    // server's answer whatever its result. A caption over MaxCaptionBodyLength gives, without any
    // render or request, an answer of our own with result CAPTION_BODY_CHARACTERS_LIMIT.
    // Exceptions (a stored option out of range, a failed conversion) reach the caller, with
    // isSavingPost lowered.
    Engine::Task<NewPostResponsePtr> SaveCoord(bool shouldSaveAvatar, std::string captionBody,
                                               std::vector<std::string> captionTags, Engine::CancellationToken token);
    // The post of several pictures, one per page; null at once unless DefaultMenuType is Multi.
    Engine::Task<NewPostResponsePtr> SaveMultiCoord(std::string captionBody, std::vector<std::string> captionTags,
                                                    Engine::CancellationToken token);
    // A publish is running.
    bool IsPublishing() const { return isPublishing; }
    // Stands in for the whole-picture render of a single-picture publish (tests and benchmarks);
    // empty restores the real render.
    using PictureRenderer = std::function<Engine::Task<std::optional<Bytes>>(Engine::CancellationToken)>;
    void SetPublishPictureRenderer(PictureRenderer renderer) { publishPictureRenderer = std::move(renderer); }

    // The requests a publish sends, from the live picture (or the pages' working drafts), given
    // the display URLs its uploads answered. (avatar id, display URL) of each refreshed avatar
    // thumbnail. ArgumentOutOfRangeException for a stored publish option out of range.
    using AvatarThumbUrls = std::vector<std::pair<std::int64_t, std::string>>;
    pb::NewPostRequest BuildNewPostRequest(const AvatarThumbUrls& avatarThumbUrls, const std::string& postThumbUrl,
                                           bool shouldSaveAvatar, const std::string& captionBody,
                                           const std::vector<std::string>& captionTags) const;
    pb::NewMixRequest BuildMixRequest(const AvatarThumbUrls& avatarThumbUrls, const std::string& postThumbUrl,
                                      bool shouldSaveAvatar, const std::string& captionBody,
                                      const std::vector<std::string>& captionTags) const;
    pb::NewMashUpRequest BuildMashUpRequest(const AvatarThumbUrls& avatarThumbUrls, const std::string& postThumbUrl,
                                            bool shouldSaveAvatar, const std::string& captionBody,
                                            const std::vector<std::string>& captionTags) const;
    // One picture per page of the page list, the i-th URL for the i-th page.
    pb::NewPostRequest BuildMultiPostRequest(const std::vector<std::string>& pageThumbUrls,
                                             const std::string& captionBody,
                                             const std::vector<std::string>& captionTags) const;

private:
    // ---- Publishing (ModelPublish.cpp) ----
    // (avatar id, display URL) of each refreshed avatar thumbnail, and the post picture's display
    // URL; both empty on failure.
    Engine::Task<std::pair<AvatarThumbUrls, std::string>> UploadSingleThumb(bool shouldSaveAvatar,
                                                                            Engine::CancellationToken token);
    // One display URL per page, in page order; none on failure.
    Engine::Task<std::optional<std::vector<std::string>>> UploadMultiThumb(Engine::CancellationToken token);
    // One JPEG per page, in page order; none on failure.
    Engine::Task<std::optional<std::vector<Bytes>>> UploadMultiplePostThumbs(Engine::CancellationToken token);
    std::vector<pb::NewPostAvatar> GetMyAvatarFashionProto(const AvatarThumbUrls& avatarThumbUrls) const;
    std::vector<pb::NewPostAvatar> GetPostAvatar(bool isMy) const;
    std::vector<std::string> GetActualUseRentalShopItemIdList() const;
    template <class Request>
    void FillCollabRequest(Request& request, const AvatarThumbUrls& avatarThumbUrls, bool shouldSaveAvatar,
                           const std::string& captionBody, const std::vector<std::string>& captionTags) const;
    std::vector<pb::EquippedItem> ConvertMultiDraftModelToEquippedItems(const SaveData::PostTempDraftData& page,
                                                                        std::size_t avatarIndex) const;
    Engine::Task<NewPostResponsePtr> PostRequestAsync(pb::NewPostRequest request, Engine::CancellationToken token);
    Engine::Task<NewPostResponsePtr> MixPostRequestAsync(pb::NewMixRequest request, Engine::CancellationToken token);
    Engine::Task<NewPostResponsePtr> MashupPostRequestAsync(pb::NewMashUpRequest request,
                                                            Engine::CancellationToken token);
    pb::NewPostImage BuildPostImage(const std::string& postThumbUrl) const;
    pb::NewPostImage BuildPageImage(const SaveData::PostTempDraftData* page, const std::string& pageThumbUrl) const;
    // Sends `every`, after `first` when its stored count is still 0.
    void TrackFirstAndEvery(UserEvent first, UserEvent every);
    void ApplyAvatarsAndRoom(const pb::NewPostResponse& response);
    bool isPublishing = false;
    PictureRenderer publishPictureRenderer;

    // ---- Outfit suggestions (ModelAI.cpp) ----
    std::unique_ptr<CoordAIModel> coordAIModel;
    AISuggestions aiData;
    std::int32_t lastOpenAvatarCount = 0;
    AIRenderer aiRenderer;
    std::unique_ptr<CoordLogModel> coordLogModel;

    // ---- Item lists (ModelItems.cpp) ----
    void BuildItemLists();
    void BuildRentalItems();
    void AppendInitShopItems();
    bool IsOwnedLeftOut(const Proto::IItemMasterData& master) const;
    Master::IItemMaster::ItemData MasterOf(std::string_view itemId) const;
    // ---- Item reset (ModelReset.cpp) ----
    // What a reset changed, for its undo step.
    struct ResetChanges {
        std::vector<std::string> putOn;
        // Each id taken off with its rental flag, read before it left: taking off drops the
        // rental entry, and the undo step must give the rental copy back.
        std::vector<std::pair<std::string, bool>> takenOff;
    };
    // The steps of ResetItems. The awaited ones may outlive the model: the caller checks alive.
    Engine::Task<void> ResetWornItems(const ResetStatus& status, ResetChanges& changes);
    void ResetSkin(const ResetStatus& status, ResetChanges& changes);
    Engine::Task<void> ResetRoomItems(const ResetStatus& status, ResetChanges& changes);
    void PushResetStep(const ResetChanges& changes);

    // ---- Equip rules (ModelEquip.cpp) ----
    bool IsRentalCopyOfCurrent(std::string_view itemId) const;
    std::int64_t CurrentMyAvatarId() const;
    void RemoveRentalOfCurrent(std::string_view itemId);

    // ---- Thumbnails (ModelThumbnail.cpp) ----
    std::vector<ThumbnailCreator::CreateParameter> CreateAvatarThumbParameters(const std::vector<std::int64_t>& avatarIds);
    ThumbnailCreator::CreateRoomParameter CreateRoomThumbParameter() const;
    std::pair<std::vector<ThumbnailCreator::CreateParameter>, ThumbnailCreator::CreateRoomParameter>
    CreateFullThumbAllParameter();
    std::optional<ThumbnailCreator::CreateParameter> TryCreateAvatarDraftThumbParameter(std::int32_t index,
                                                                                        std::size_t position);

    // ---- Room (ModelRoom.cpp) ----
    std::vector<std::string> StartRoomItemsOf(const std::vector<std::string>& ids, std::int64_t avatarId) const;
    void PlaceAvatarsOnTemplate(const RoomItemObject& place);
    void PlayRoomMusic(const RoomItemObject* object);
    // ---- Face options (ModelFace.cpp) ----
    template <class Store>
    void StoreFace(const Store& store);
    // ---- Sources (ModelSource.cpp) ----
    std::shared_ptr<Post::PostThumbInfo> SanitizedSource(const std::shared_ptr<Post::PostThumbInfo>& info) const;
    void TakeOverSource(const Define::CoordSceneParam& param);
    void SelectSourceFilter(const Define::CoordSceneParam& param);
    // The most worn items a stored or start outfit keeps.
    static constexpr std::size_t MaxWornItems = 64;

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
    // The caption goes to the rental shop's document, to every page of a post of several
    // pictures, or to the current page.
    template <class RentalSave, class PageSave>
    void WriteCaption(const RentalSave& rentalSave, const PageSave& pageSave);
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
    std::map<pb::ItemCategory, BadgeType> categoryBadgeStatuses;
    std::unique_ptr<CoordHistoryModel> historyModel;
    std::unique_ptr<Tamsine::Room> room;
    // Cleared when the model goes, for the loads that finish after it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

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
    std::unique_ptr<Coord::ThemeModel> themeModel;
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
