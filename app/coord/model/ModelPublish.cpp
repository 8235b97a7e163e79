// Publishing the coordinate: renders and uploads of the pictures, the post requests built from the
// live picture or the pages' working drafts, and what the server's answer changes locally.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/coord/ClientEquippedItem.h"
#include "app/coord/PublishOptionExtension.h"
#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/coord/model/CoordUtils.h"
#include "app/coord/model/Model.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/network/AwsFileUploader.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/user/AccountModel.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"
#include "app/utility/graphics/Texture2DExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Utf16.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Coord {
namespace {

using Brivel::Net::ErrorNotifyRule;
using Brivel::Net::RequestArgs;
using Brivel::Net::RequestFlag;
using FileData = AwsFileUploader::FileData;
using ContentType = AwsFileUploader::ContentType;
using ResultType = pb::NewPostResponse::ResultType;

// Results after which the server kept the post: the scene leaves with it.
bool IsTaken(ResultType result) {
    // Wider than SUCCESS on purpose of use: the saving flag and the tracking events follow this
    // test, while avatars and room are updated locally on SUCCESS alone.
    return result == pb::NewPostResponse::SUCCESS || result == pb::NewPostResponse::INITIAL_TRIAL_USED ||
           result == pb::NewPostResponse::CAN_NOT_SELECT_SHOP;
}

// Ends a publish however its coroutine leaves: the run flag goes down, and the saving flag too
// unless the server kept the post. Touches nothing once the model is gone.
class PublishScope {
public:
    // Raises both flags at once, so it may be created only after the check that no publish is
    // running. It keeps references into the model, and the shared alive flag tells whether they
    // can still be used.
    PublishScope(std::shared_ptr<bool> modelAlive, bool& publishing, bool& savingPost)
        : alive(std::move(modelAlive)), isPublishing(publishing), isSavingPost(savingPost) {
        isPublishing = true;
        isSavingPost = true;
    }
    ~PublishScope() {
        // Has to come first: once the model has ended, both references point to destroyed members.
        if (!*alive) return;
        isPublishing = false;
        if (!taken) isSavingPost = false;
    }
    // A copy would lower the flags when it is destroyed, while the publish is still running.
    PublishScope(const PublishScope&) = delete;
    PublishScope& operator=(const PublishScope&) = delete;

    // A null response counts as not taken, so a failed request lets the saving flag go down.
    void Answered(const Model::NewPostResponsePtr& response) { taken = response && IsTaken(response->result()); }

private:
    std::shared_ptr<bool> alive;
    bool& isPublishing;
    bool& isSavingPost;
    // Starting at false means that an early return, a cancellation or an exception leaves the
    // scene free to save again.
    bool taken = false;
};

// Closes the uploader's no-loading scope however the upload ends.
struct LoadingScopeClose {
    Engine::Disposable scope;
    ~LoadingScopeClose() { scope.Dispose(); }
};

std::string ToFileBytes(const Model::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Builds the answer locally, so a caller handles a caption that is too long like any other result,
// without a request being sent.
Model::NewPostResponsePtr CaptionLimitResponse() {
    auto response = std::make_shared<pb::NewPostResponse>();
    response->set_result(pb::NewPostResponse::CAPTION_BODY_CHARACTERS_LIMIT);
    return response;
}

// The length is measured by Length16, not by the bytes of the string, and a caption of exactly the
// maximum length still passes.
bool CaptionTooLong(const std::string& captionBody) {
    return static_cast<std::size_t>(Engine::Length16(captionBody)) > Model::MaxCaptionBodyLength;
}

// Chosen for lists that somebody else still owns, such as the caption tags; their entries are
// copied.
template <class Field, class List>
void Append(Field* field, const List& list) {
    for (const auto& entry : list) *field->Add() = entry;
}

// A list built for the request is moved in, not copied.
template <class Field, class List>
    requires(!std::is_lvalue_reference_v<List>)
void Append(Field* field, List&& list) {
    // Moving is allowed because the constraint admits temporaries and moved lists only. Without it
    // a plain modifiable list would also land here and be emptied.
    for (auto& entry : list) *field->Add() = std::move(entry);
}

// Returns the first record of the category; the pointer is valid only as long as the draft entry
// it points into.
const SaveData::FaceCacheDraftData* FirstFace(const SaveData::CoordItemDraftData& entry, pb::ItemCategory category) {
    for (const SaveData::FaceCacheDraftData& face : entry.FaceCacheDraftDataList)
        if (face.Category == category) return &face;
    return nullptr;
}

// Uploaded display URLs of one type, in file order; none when the answer lacks the type.
const std::vector<std::string>* UrlsOf(const std::vector<AwsFileUploader::UploadedGroup>& groups, pb::UploadType type) {
    // The pointer leads into groups, so the upload answer has to outlive its use.
    for (const auto& [groupType, urls] : groups)
        if (groupType == type) return &urls;
    return nullptr;
}

}  // namespace

// ---- Avatars and items of the requests

std::vector<pb::NewPostAvatar> Model::GetPostAvatar(bool isMy) const {
    // Lists only avatars that are shown, own ones or the others depending on isMy. No thumbnail is
    // set here, unlike in GetMyAvatarFashionProto.
    std::vector<pb::NewPostAvatar> list;
    for (const auto& data : isMy ? avatar->ShowMyAvatars() : avatar->ShowOtherAvatars()) {
        pb::NewPostAvatar entry;
        entry.set_avatar_id(data->AvatarId);
        Append(entry.mutable_fashion_list(), GetFashionItemsFromAvatar(data->AvatarId));
        *entry.mutable_avatar_position() = CoordUtils::GetProtoAvatarPosition(data->Avatar());
        list.push_back(std::move(entry));
    }
    return list;
}

// Describes all own avatars, hidden ones included, for storing them on the server rather than for
// the picture.
std::vector<pb::NewPostAvatar> Model::GetMyAvatarFashionProto(const AvatarThumbUrls& avatarThumbUrls) const {
    std::vector<pb::NewPostAvatar> list;
    for (const auto& data : avatar->MyAvatars()) {
        pb::NewPostAvatar entry;
        entry.set_avatar_id(data->AvatarId);
        Append(entry.mutable_fashion_list(), GetFashionItemsFromAvatar(data->AvatarId));
        *entry.mutable_avatar_position() = CoordUtils::GetProtoAvatarPosition(data->Avatar());
        // A thumbnail uploaded just now wins over the stored one, which still shows the earlier
        // outfit. An avatar with neither is sent without the field.
        const auto uploaded = std::find_if(avatarThumbUrls.begin(), avatarThumbUrls.end(),
                                           [&](const auto& pair) { return pair.first == data->AvatarId; });
        if (uploaded != avatarThumbUrls.end()) {
            entry.set_avatar_thumb(uploaded->second);
        } else if (const auto stored = userAvatarModel.GetAvatar(data->AvatarId)) {
            entry.set_avatar_thumb(stored->ThumbUrl().Value());
        }
        list.push_back(std::move(entry));
    }
    return list;
}

// Filters the registered rental copies down to those that appear in the post.
std::vector<std::string> Model::GetActualUseRentalShopItemIdList() const {
    std::vector<std::string> ids;
    for (const auto& [itemId, avatarId] : useRentalShopItemIdAndAvatarIdDict) {
        // An entry with avatar id 0 is taken without looking up an avatar. Any other entry needs
        // its avatar to exist and be shown: a shirt registered for avatar 7 is left out while
        // avatar 7 is hidden.
        if (avatarId == 0) {
            ids.push_back(itemId);
            continue;
        }
        const auto data = avatar->GetAvatar(avatarId);
        if (data && data->IsShow) ids.push_back(itemId);
    }
    return ids;
}

// Rebuilds the worn items of one avatar from a page's draft, without a live avatar. The face
// values are read back from the categories under which the face saves stored them. An index past
// the end gives an empty list.
std::vector<pb::EquippedItem> Model::ConvertMultiDraftModelToEquippedItems(const SaveData::PostTempDraftData& page,
                                                                           std::size_t avatarIndex) const {
    std::vector<pb::EquippedItem> items;
    if (avatarIndex >= page.CoordItemDraftDataList.size()) return items;
    const SaveData::CoordItemDraftData& entry = page.CoordItemDraftDataList[avatarIndex];
    for (const std::string& itemId : entry.AvatarItemIdList) {
        // The limit counts items produced, not ids read: an id for which GetEquipItem returns
        // nothing does not use up a place.
        if (items.size() >= MaxWornItems) break;
        const auto master = MasterOf(itemId);
        // An id without a master row is still handed on, with no category and all face values at
        // 0.
        const pb::ItemCategory category = master ? master->Category() : pb::ITEM_CATEGORY_NONE;
        // Stands in when the draft has no face record for the category, so the switch can read
        // fields without checking again.
        const SaveData::FaceCacheDraftData none;
        const SaveData::FaceCacheDraftData* found = FirstFace(entry, category);
        const SaveData::FaceCacheDraftData& face = found ? *found : none;
        std::int32_t scale = 0, offset = 0, eyeDistance = 0, brightness = 0, eyeColorTint = 0;
        bool isEyebrowOnHair = false;
        switch (category) {
            case pb::HAIR: brightness = face.Brightness; break;
            case pb::EYE:
                scale = face.Scale;
                offset = face.PositionY;
                eyeDistance = face.EyeDistance;
                eyeColorTint = face.EyeColorTint;
                break;
            case pb::EYEBROW:
                offset = face.PositionY;
                isEyebrowOnHair = face.IsEyeblowOnHair;
                break;
            case pb::NOSE:
            case pb::LIP: offset = face.PositionY; break;
            // The head scale travels in the same scale argument that carries the eye scale for
            // EYE.
            case pb::FACELINE: scale = face.HeadScale; break;
            default: break;
        }
        if (auto item = CoordUtils::GetEquipItem(itemId, category, scale, offset, eyeDistance, isEyebrowOnHair,
                                                 brightness, eyeColorTint))
            items.push_back(std::move(*item));
    }
    return items;
}

// ---- Request builders

pb::NewPostImage Model::BuildPostImage(const std::string& postThumbUrl) const {
    // Describes the live picture as it is on screen; BuildPageImage is its counterpart for a
    // stored page.
    pb::NewPostImage image;
    image.set_fashion_thumb(postThumbUrl);
    *image.mutable_filter_option() = filterModel->CreateFilterOption();
    *image.mutable_blur_option() = filterModel->CreateBlurOption();
    Append(image.mutable_avatar_list(), GetPostAvatar(true));
    Append(image.mutable_room_list(), GetRoomItems());
    Append(image.mutable_deco_list(), decoModel->GetDecoAll());
    return image;
}

// Builds the request for a single ordinary post, with one image and the rental, trial and publish
// settings around it.
pb::NewPostRequest Model::BuildNewPostRequest(const AvatarThumbUrls& avatarThumbUrls, const std::string& postThumbUrl,
                                              bool shouldSaveAvatar, const std::string& captionBody,
                                              const std::vector<std::string>& captionTags) const {
    pb::NewPostRequest request;
    *request.add_post_image_list() = BuildPostImage(postThumbUrl);
    request.set_rental_shop_id(rentalShopId);
    Append(request.mutable_rental_item_id_list(), GetActualUseRentalShopItemIdList());
    if (initShopData) request.set_initial_trial_shop_id(initShopData->shopId);
    request.set_mix_publish_option(PublishOptionExtension::ToProto(postSetting.PairOption, postSetting.PairWithFan));
    // The switch option is offered only with fewer than two own avatars in the picture; from two
    // on it is sent as disabled, whatever the setting says.
    request.set_mash_up_publish_option(avatar->MyAvatarShowCount() < 2
                                           ? PublishOptionExtension::ToProto(postSetting.SwitchOption,
                                                                             postSetting.SwitchWithFan)
                                           : pb::MixMashUpPublishOption::DISABLE);
    request.set_add_avatar_number(secondAvatarTutorialModel ? secondAvatarTutorialModel->NewGetAvatarNumber() : 0);
    // A registered rental copy on any avatar turns saving off, even if that avatar is hidden,
    // because the test looks at the whole register and not at GetActualUseRentalShopItemIdList.
    // The avatar list is then left out too.
    const bool saveAvatar = shouldSaveAvatar && useRentalShopItemIdAndAvatarIdDict.empty();
    request.set_save_avatar(saveAvatar);
    if (saveAvatar) Append(request.mutable_update_avatar_list(), GetMyAvatarFashionProto(avatarThumbUrls));
    request.set_caption_body(captionBody);
    Append(request.mutable_caption_tags(), captionTags);
    return request;
}

// The fields a mix and a mash-up request share; both messages give them the same names.
template <class Request>
void Model::FillCollabRequest(Request& request, const AvatarThumbUrls& avatarThumbUrls, bool shouldSaveAvatar,
                              const std::string& captionBody, const std::vector<std::string>& captionTags) const {
    // Refers to the post being answered; the rest describes the own part of the picture, with the
    // own avatars that are shown.
    request.set_original_post_id(TargetPostId());
    request.set_save_avatar(shouldSaveAvatar);
    request.set_caption_body(captionBody);
    Append(request.mutable_avatar_list(), GetPostAvatar(true));
    Append(request.mutable_room_list(), GetRoomItems());
    Append(request.mutable_deco_list(), decoModel->GetDecoAll());
    *request.mutable_blur_option() = filterModel->CreateBlurOption();
    *request.mutable_filter_option() = filterModel->CreateFilterOption();
    if (shouldSaveAvatar) Append(request.mutable_update_avatar_list(), GetMyAvatarFashionProto(avatarThumbUrls));
    Append(request.mutable_caption_tags(), captionTags);
}

// Adds to the shared fields the shown avatars that are not own ones, and sends the picture as the
// collaboration thumbnail.
pb::NewMixRequest Model::BuildMixRequest(const AvatarThumbUrls& avatarThumbUrls, const std::string& postThumbUrl,
                                         bool shouldSaveAvatar, const std::string& captionBody,
                                         const std::vector<std::string>& captionTags) const {
    pb::NewMixRequest request;
    FillCollabRequest(request, avatarThumbUrls, shouldSaveAvatar, captionBody, captionTags);
    request.set_collab_thumb(postThumbUrl);
    Append(request.mutable_original_post_avatar_list(), GetPostAvatar(false));
    return request;
}

// Differs from a mix in that it lists no avatars of the original post and sends the picture as the
// fashion thumbnail.
pb::NewMashUpRequest Model::BuildMashUpRequest(const AvatarThumbUrls& avatarThumbUrls, const std::string& postThumbUrl,
                                               bool shouldSaveAvatar, const std::string& captionBody,
                                               const std::vector<std::string>& captionTags) const {
    pb::NewMashUpRequest request;
    FillCollabRequest(request, avatarThumbUrls, shouldSaveAvatar, captionBody, captionTags);
    request.set_fashion_thumb(postThumbUrl);
    return request;
}

// Builds the image of one page from its working draft alone, so pages that are not open can be
// published. A null page gives an image with just the thumbnail and two empty options.
pb::NewPostImage Model::BuildPageImage(const SaveData::PostTempDraftData* page, const std::string& pageThumbUrl) const {
    pb::NewPostImage image;
    image.set_fashion_thumb(pageThumbUrl);
    // Both options are always present, empty when the page stores none.
    pb::FilterOption* filter = image.mutable_filter_option();
    pb::BlurOption* blur = image.mutable_blur_option();
    // Returning only here, after both mutable calls, is what keeps the options present for an
    // empty page.
    if (!page) return image;
    const auto& room = page->CoordRoomDraftData;
    if (room && room->PostFilterOptionData) filter->set_filter_id(room->PostFilterOptionData->FilterId());
    if (room && room->PostBlurOptionData) blur->set_blur_type(room->PostBlurOptionData->BlurType());

    const auto& units = page->AvatarMoverUnitList;
    const auto unitCount = static_cast<std::int32_t>(units.size());
    // Counted ahead of the loop because a default slot is measured from the last shown avatar.
    std::int32_t shownCount = 0;
    for (const auto& entry : page->CoordItemDraftDataList)
        if (entry.IsShow) ++shownCount;
    // Advances for each shown avatar, with or without a stored placement, so default slots match
    // the position among all shown ones.
    std::int32_t shownSlot = 0;
    for (std::size_t k = 0; k < page->CoordItemDraftDataList.size(); ++k) {
        const SaveData::CoordItemDraftData& entry = page->CoordItemDraftDataList[k];
        if (!entry.IsShow) continue;
        // Units are matched by avatar id, since their order need not be that of the draft entries.
        const auto unit = std::find_if(units.begin(), units.end(),
                                       [&](const SaveData::AvatarMoverUnit& u) { return u.AvatarId == entry.AvatarId; });
        pb::NewPostAvatar* postAvatar = image.add_avatar_list();
        postAvatar->set_avatar_id(entry.AvatarId);
        // The slot runs opposite to the stored index: with three units, index 0 becomes slot 2 and
        // index 2 becomes slot 0. The subtraction is done in 64 bits so that an extreme index
        // cannot overflow before it is clamped.
        if (unit != units.end()) {
            // A stored index at either int32 limit takes the slot out of range: hold it there.
            const std::int64_t slot = std::int64_t{unitCount} - 1 - unit->AvatarIndex;
            *postAvatar->mutable_avatar_position() = CoordUtils::ConvertServerAvatarPosition(
                &*unit, static_cast<std::int32_t>(std::clamp<std::int64_t>(slot, std::numeric_limits<std::int32_t>::min(),
                                                                          std::numeric_limits<std::int32_t>::max())));
        } else {
            // No stored placement: the default one, drawn at its place among the shown avatars.
            *postAvatar->mutable_avatar_position() =
                CoordUtils::ConvertServerAvatarPosition(nullptr, std::max(0, shownCount - 1 - shownSlot));
        }
        // Takes k, the position in the full list with hidden entries, and not shownSlot, because
        // the callee indexes the same full list.
        Append(postAvatar->mutable_fashion_list(), ConvertMultiDraftModelToEquippedItems(*page, k));
        ++shownSlot;
    }
    // The id list is optional by itself, so a page with room data may still have no item list.
    if (room && room->RoomItemIdList) {
        for (const std::string& id : *room->RoomItemIdList) {
            const auto master = MasterOf(id);
            // Room items have no face values, hence the zeros; an id for which nothing comes back
            // is left out of the image.
            if (auto item = CoordUtils::GetEquipItem(id, master ? master->Category() : pb::ITEM_CATEGORY_NONE, 0, 0, 0,
                                                     false, 0, 0))
                *image.add_room_list() = std::move(*item);
        }
    }
    for (const SaveData::DecoDraftData& deco : page->DecoDraftDataList) {
        const ClientEquippedItem item = ConvertDraftDeco(deco, true);
        *image.add_deco_list() = ClientEquippedItemExtension::ToProto(item, item.Category, true);
    }
    return image;
}

// Combines page i with thumbnail i, so the URLs have to be in page order. If the two lists differ
// in length, the surplus of the longer one is ignored.
pb::NewPostRequest Model::BuildMultiPostRequest(const std::vector<std::string>& pageThumbUrls,
                                                const std::string& captionBody,
                                                const std::vector<std::string>& captionTags) const {
    pb::NewPostRequest request;
    const auto& pages = multiCoordModel->DraftModels();
    for (std::size_t i = 0; i < pages.size() && i < pageThumbUrls.size(); ++i) {
        // A page without a draft still gets its image, so the number of images stays equal to the
        // number of thumbnails.
        const auto& draft = pages[i].PostTempDraftData;
        *request.add_post_image_list() = BuildPageImage(draft ? &*draft : nullptr, pageThumbUrls[i]);
    }
    // A multi-page post does not store avatars, so no avatar list is added.
    request.set_save_avatar(false);
    request.set_caption_body(captionBody);
    Append(request.mutable_caption_tags(), captionTags);
    return request;
}

// ---- Renders and uploads

Engine::Task<std::pair<Model::AvatarThumbUrls, std::string>> Model::UploadSingleThumb(bool shouldSaveAvatar,
                                                                                      Engine::CancellationToken token) {
    using Answer = std::pair<AvatarThumbUrls, std::string>;
    const std::shared_ptr<bool> living = alive;
    // Holds the avatars whose head picture has to be renewed. Its order is the key to everything
    // below: rendered heads, files and returned URLs are matched to it by position.
    std::vector<std::int64_t> chosen;
    if (shouldSaveAvatar) {
        for (const auto& data : avatar->MyAvatars()) {
            const auto stored = userAvatarModel.GetAvatar(data->AvatarId);
            // Renewed when the avatar is unknown, has no thumbnail yet, or wears something else
            // than the stored outfit. The outfit comparison is skipped in a rental shop.
            const bool refresh = !stored || stored->ThumbUrl().Value().empty() ||
                                 (rentalShopId.empty() && !stored->IsSameCoord(GetFashionItemsFromAvatar(data->AvatarId)));
            if (refresh) chosen.push_back(data->AvatarId);
        }
    }
    // Both renders run at once.
    Engine::Task<std::vector<std::optional<Bytes>>> heads = CreateFaceThumbnails(chosen, token);
    // A renderer set from outside takes the place of the model's own full picture.
    Engine::Task<std::optional<Bytes>> picture =
        publishPictureRenderer ? publishPictureRenderer(token) : CreateFullThumbnail(token);
    co_await Engine::Tasks::WhenAll(heads, picture);
    // An answer with an empty picture URL is how this method reports failure, and SaveCoord tests
    // for exactly that.
    if (!*living || token.IsCancellationRequested()) co_return Answer{};
    const std::vector<std::optional<Bytes>> headBytes = heads.Result();
    const std::optional<Bytes> pictureBytes = picture.Result();
    if (!pictureBytes || pictureBytes->empty() || headBytes.size() != chosen.size()) co_return Answer{};
    std::vector<FileData> files;
    for (const auto& head : headBytes) {
        // One missing head gives up the whole upload; skipping it would shift the later heads to
        // the wrong avatars.
        if (!head || head->empty()) co_return Answer{};
        files.emplace_back(pb::AVATAR_THUMB, ContentType::Jpeg, ToFileBytes(*head));
    }
    // Sent under its own type, so the picture's URL can be told apart from those of the heads.
    files.emplace_back(pb::POST_THUMB, ContentType::Jpeg, ToFileBytes(*pictureBytes));
    if (!fileUploader) co_return Answer{};

    AwsFileUploader* uploader = fileUploader;
    std::optional<std::vector<AwsFileUploader::UploadedGroup>> uploaded;
    {
        // The block limits the scope to the upload itself, and the destructor closes it even when
        // the upload throws.
        LoadingScopeClose scope{uploader->NotDisplayLoadingScope()};
        uploaded = co_await uploader->UploadFilesAsync(std::move(files), true, token);
    }
    if (!*living || !uploaded) co_return Answer{};
    AvatarThumbUrls avatarUrls;
    if (!chosen.empty()) {
        const auto* urls = UrlsOf(*uploaded, pb::AVATAR_THUMB);
        // A differing count would make the pairing by position in the loop below meaningless.
        if (!urls || urls->size() != chosen.size()) co_return Answer{};
        for (std::size_t i = 0; i < chosen.size(); ++i) avatarUrls.emplace_back(chosen[i], (*urls)[i]);
    }
    const auto* postUrls = UrlsOf(*uploaded, pb::POST_THUMB);
    // An empty URL is treated like a missing one, since the caller could not tell it from a
    // failure.
    if (!postUrls || postUrls->empty() || postUrls->front().empty()) co_return Answer{};
    co_return Answer{std::move(avatarUrls), postUrls->front()};
}

// Renders every page and encodes it as a picture; sending the pictures is left to
// UploadMultiThumb. The result holds one picture for each page in page order, or nothing if any
// page fails.
Engine::Task<std::optional<std::vector<Model::Bytes>>> Model::UploadMultiplePostThumbs(Engine::CancellationToken token) {
    const std::shared_ptr<bool> living = alive;
    const auto pageCount = static_cast<std::int32_t>(multiCoordModel->DraftModels().size());
    // Without pages there is nothing to publish, which is reported like a failure.
    if (pageCount <= 0) co_return std::nullopt;
    std::vector<Engine::Task<TexturePtr>> renders;
    // All page renders are created first and awaited together instead of one after the other.
    for (std::int32_t i = 0; i < pageCount; ++i) renders.push_back(CreateDraftThumb(i, token));
    const std::vector<TexturePtr> textures = co_await Engine::Tasks::WhenAll(std::move(renders));
    if (!*living || token.IsCancellationRequested()) co_return std::nullopt;
    std::vector<Bytes> pictures;
    for (const TexturePtr& texture : textures) {
        // The rendered page belongs to the thumbnail cache; only the halved copy is ours.
        if (!texture) co_return std::nullopt;
        // Each side is halved in whole numbers, so a page of 1081 by 1920 becomes 540 by 960.
        TexturePtr half = Texture2DExtension::ResizeTexture(*texture, texture->width() / 2, texture->height() / 2);
        Bytes bytes;
        // The exception is held back so that the halved texture is destroyed first; thrown on
        // directly, it would leave the texture behind.
        std::exception_ptr failure;
        try {
            bytes = EncodePicture(*half, ThumbnailCreator::ImageType::Jpg);
        } catch (...) {
            failure = std::current_exception();
        }
        if (half) Engine::Object::Destroy(half.get());
        if (failure) std::rethrow_exception(failure);
        if (bytes.empty()) co_return std::nullopt;
        pictures.push_back(std::move(bytes));
    }
    co_return pictures;
}

// Returns the URLs of the page pictures in page order, ready for BuildMultiPostRequest, or nothing
// when a render or the upload fails.
Engine::Task<std::optional<std::vector<std::string>>> Model::UploadMultiThumb(Engine::CancellationToken token) {
    const std::shared_ptr<bool> living = alive;
    const std::optional<std::vector<Bytes>> pictures = co_await UploadMultiplePostThumbs(token);
    if (!*living || token.IsCancellationRequested() || !pictures) co_return std::nullopt;
    std::vector<FileData> files;
    for (const Bytes& picture : *pictures) files.emplace_back(pb::POST_THUMB, ContentType::Jpeg, ToFileBytes(picture));
    if (!fileUploader) co_return std::nullopt;
    AwsFileUploader* uploader = fileUploader;
    std::optional<std::vector<AwsFileUploader::UploadedGroup>> uploaded;
    {
        LoadingScopeClose scope{uploader->NotDisplayLoadingScope()};
        uploaded = co_await uploader->UploadFilesAsync(std::move(files), true, token);
    }
    if (!*living || !uploaded) co_return std::nullopt;
    const auto* urls = UrlsOf(*uploaded, pb::POST_THUMB);
    // Every page needs its own URL, so an answer with too few or too many is refused as a whole.
    if (!urls || urls->size() != pictures->size()) co_return std::nullopt;
    // Copied out because the pointer leads into the local upload answer.
    co_return *urls;
}

// ---- Requests and their answers

// Tasks are named before they are awaited: g++ 12 destroys the temporaries of a co_await
// expression twice.

void Model::TrackFirstAndEvery(UserEvent first, UserEvent every) {
    // The first event depends on a counter in the local database, so it is sent once for each such
    // store and not once for each model.
    SaveData::TrackEventCountAccessor& counts = localDbAccessor.TrackEventCountAccessor();
    // The counter goes up only together with the first event: it moves from 0 to 1 and later calls
    // send just the recurring one.
    if (counts.GetCount(first) < 1) {
        UserEventTracker::TrackEvent(first, "");
        counts.IncrementCount(first);
    }
    UserEventTracker::TrackEvent(every, "");
}

// Takes over the server's view of the avatars and the room. The callers run it on SUCCESS only,
// since other results need not carry that data.
void Model::ApplyAvatarsAndRoom(const pb::NewPostResponse& response) {
    userAvatarModel.UpdateAvatarData(response.updated_avatar_list());
    userAvatarModel.UpdateRoom(std::vector<pb::EquippedItem>(response.updated_avatar_room_items().begin(),
                                                             response.updated_avatar_room_items().end()));
}

// Sends an ordinary or a multi-page post. Unlike the mix and mash-up requests it does not update
// avatars and room; SaveCoord and SaveMultiCoord do that after it returns.
Engine::Task<Model::NewPostResponsePtr> Model::PostRequestAsync(pb::NewPostRequest request,
                                                                Engine::CancellationToken token) {
    if (!postService) co_return nullptr;
    const std::shared_ptr<bool> living = alive;
    // Retryable alone: the caller covers the screen with its own loading view.
    auto sending = postService->NewPostAsync(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::Retryable, ErrorNotifyRule::Open, token));
    auto result = co_await sending;
    // An ended model, an error and an empty answer all come back as null, so null tells the caller
    // that there is no result to show.
    if (!*living || result.HasError() || !result.Result) co_return nullptr;
    const std::shared_ptr<const pb::NewPostResponse> response = result.Result;
    // Rewards and use times are applied whatever the result is; empty ids are skipped.
    for (const std::string& itemId : response->reward_item_list())
        if (!itemId.empty()) inventoryModel.Upsert(itemId, 1);
    UpdateItemUseTime(&response->updated_use_time_list());
    // The first event differs in the initial trial, the recurring one does not.
    if (IsTaken(response->result()))
        TrackFirstAndEvery(initShopData ? UserEvent::StartPostFinish : UserEvent::PostFinish1st, UserEvent::PostFinish);
    co_return response;
}

// Sends a mix and applies the whole answer itself, so SaveCoord has nothing left to update for it.
Engine::Task<Model::NewPostResponsePtr> Model::MixPostRequestAsync(pb::NewMixRequest request,
                                                                   Engine::CancellationToken token) {
    if (!postService) co_return nullptr;
    const std::shared_ptr<bool> living = alive;
    auto sending = postService->NewMixPostAsync(std::move(request), std::make_shared<const RequestArgs>(token));
    auto result = co_await sending;
    if (!*living || result.HasError() || !result.Result) co_return nullptr;
    const std::shared_ptr<const pb::NewPostResponse> response = result.Result;
    // Stricter than the tracking test below: a post that was kept under another result is tracked
    // but changes no avatar.
    if (response->result() == pb::NewPostResponse::SUCCESS) ApplyAvatarsAndRoom(*response);
    UpdateItemUseTime(&response->updated_use_time_list());
    if (IsTaken(response->result())) TrackFirstAndEvery(UserEvent::PairFinish1st, UserEvent::PairFinish);
    co_return response;
}

// Handles the answer like MixPostRequestAsync, but has its own pair of tracking events.
Engine::Task<Model::NewPostResponsePtr> Model::MashupPostRequestAsync(pb::NewMashUpRequest request,
                                                                      Engine::CancellationToken token) {
    if (!postService) co_return nullptr;
    const std::shared_ptr<bool> living = alive;
    auto sending = postService->NewMashUpPostAsync(std::move(request), std::make_shared<const RequestArgs>(token));
    auto result = co_await sending;
    if (!*living || result.HasError() || !result.Result) co_return nullptr;
    const std::shared_ptr<const pb::NewPostResponse> response = result.Result;
    if (response->result() == pb::NewPostResponse::SUCCESS) ApplyAvatarsAndRoom(*response);
    UpdateItemUseTime(&response->updated_use_time_list());
    if (IsTaken(response->result())) TrackFirstAndEvery(UserEvent::SwitchFinish1st, UserEvent::SwitchFinish);
    co_return response;
}

// ---- The publish operations

Engine::Task<Model::NewPostResponsePtr> Model::SaveCoord(bool shouldSaveAvatar, std::string captionBody,
                                                         std::vector<std::string> captionTags,
                                                         Engine::CancellationToken token) {
    // The guards stand before the scope on purpose of order: a second call that created a
    // PublishScope would lower the flags of the running publish when it returned.
    if (isPublishing) co_return nullptr;
    if (CaptionTooLong(captionBody)) co_return CaptionLimitResponse();
    // Token() is needed for the linked source below, so a model whose own source is gone cannot
    // start a publish.
    if (!tokenSource || tokenSource->IsDisposed()) co_return nullptr;
    const std::shared_ptr<bool> living = alive;
    PublishScope scope(living, isPublishing, isSavingPost);
    // The operation stops when either the caller cancels or the model's own token does.
    Engine::CancellationTokenSource linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({token, Token()});
    const Engine::CancellationToken linkedToken = linked.Token();
    try {
        auto [avatarThumbUrls, postThumbUrl] = co_await UploadSingleThumb(shouldSaveAvatar, linkedToken);
        // Nothing has been sent yet, so giving up here leaves no post behind.
        if (!*living || linkedToken.IsCancellationRequested() || postThumbUrl.empty()) co_return nullptr;

        NewPostResponsePtr response;
        // The kind of post picks the request: mix first, then everything that is not a mash-up as
        // an ordinary post.
        if (IsMix()) {
            auto sending = MixPostRequestAsync(
                BuildMixRequest(avatarThumbUrls, postThumbUrl, shouldSaveAvatar, captionBody, captionTags), linkedToken);
            response = co_await sending;
        } else if (!IsMashup()) {
            auto sending = PostRequestAsync(
                BuildNewPostRequest(avatarThumbUrls, postThumbUrl, shouldSaveAvatar, captionBody, captionTags),
                linkedToken);
            response = co_await sending;
            // The model may have ended while the request was waiting, and the updates below all
            // use its members.
            if (*living && response && response->result() == pb::NewPostResponse::SUCCESS) {
                // Outside the initial trial, or in the second avatar tutorial, the post counts
                // towards the post tutorial. Otherwise it was the trial post itself, and the
                // account's trial state is switched off.
                if (!initShopData || secondAvatarTutorialModel) {
                    if (tutorialModel) tutorialModel->IncrementPostCreateCount();
                } else if (userAccountModel) {
                    userAccountModel->UpdateInitialTrial(false);
                }
                ApplyAvatarsAndRoom(*response);
                // Runs after ApplyAvatarsAndRoom, so the freshly uploaded URLs are the values that
                // remain.
                for (const auto& [avatarId, url] : avatarThumbUrls) {
                    const auto data = avatar->GetAvatar(avatarId);
                    if (data && data->IsMyAvatar) userAvatarModel.SetThumbUrl(avatarId, url);
                }
            }
        } else {
            auto sending = MashupPostRequestAsync(
                BuildMashUpRequest(avatarThumbUrls, postThumbUrl, shouldSaveAvatar, captionBody, captionTags),
                linkedToken);
            response = co_await sending;
        }
        if (!*living) co_return nullptr;
        // Has to be told before the scope ends, or the saving flag would go down although the
        // server kept the post.
        scope.Answered(response);
        co_return response;
    } catch (const Engine::OperationCanceledException&) {
        // A cancellation looks like a failed publish to the caller, and the scope lowers both
        // flags on the way out.
        co_return nullptr;
    }
}

// Publishes all pages as one post in the same steps as SaveCoord: guards, scope, upload, request,
// local updates. It works from the pages' drafts, so what is to be published has to be in them
// beforehand.
Engine::Task<Model::NewPostResponsePtr> Model::SaveMultiCoord(std::string captionBody,
                                                              std::vector<std::string> captionTags,
                                                              Engine::CancellationToken token) {
    // Refused unless the scene was opened for multi-page posts; the current post type is not what
    // counts here.
    if (defaultMenuType != UI::NewPostType::Multi) co_return nullptr;
    if (isPublishing) co_return nullptr;
    if (CaptionTooLong(captionBody)) co_return CaptionLimitResponse();
    if (!tokenSource || tokenSource->IsDisposed()) co_return nullptr;
    const std::shared_ptr<bool> living = alive;
    PublishScope scope(living, isPublishing, isSavingPost);
    Engine::CancellationTokenSource linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({token, Token()});
    const Engine::CancellationToken linkedToken = linked.Token();
    try {
        const auto urls = co_await UploadMultiThumb(linkedToken);
        // An empty URL list is refused as well, since it would make a request without images.
        if (!*living || linkedToken.IsCancellationRequested() || !urls || urls->empty()) co_return nullptr;
        auto sending = PostRequestAsync(BuildMultiPostRequest(*urls, captionBody, captionTags), linkedToken);
        NewPostResponsePtr response = co_await sending;
        if (!*living || !response) co_return nullptr;
        // Results other than SUCCESS are passed on without local changes here, though the scope
        // may still treat them as taken.
        if (response->result() == pb::NewPostResponse::SUCCESS) {
            if (tutorialModel) {
                tutorialModel->IncrementPostCreateCount();
                // Marks the multi-page post as done, in addition to the count it shares with
                // ordinary posts.
                tutorialModel->SetHasCreatedMultiPostOnce();
            }
            ApplyAvatarsAndRoom(*response);
        }
        scope.Answered(response);
        co_return response;
    } catch (const Engine::OperationCanceledException&) {
        co_return nullptr;
    }
}

}  // namespace Tamsine::Coord
