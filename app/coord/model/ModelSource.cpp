// The source post of a mix or mash-up: taking it over when the scene loads (start menu, start
// avatar, filter and blur), what the editor asks of it (a source avatar's placement, the source
// room), and the marks of the items the user's other avatar wears.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarItem.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/coord/model/Model.h"
#include "app/post/PostThumbInfo.h"
#include "app/user/AvatarData.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::Coord {
namespace {

// A source post is another user's data: no more of it is taken than a picture can hold.
constexpr std::size_t MaxSourceAvatars = 4;
// Applied to each avatar's items and to the room's items separately, not to their sum.
constexpr std::size_t MaxSourceItems = 64;
constexpr float MaxSourcePlacement = 10000.0f;
// Above zero, so that a source avatar cannot collapse to nothing or be mirrored by a negative
// scale.
constexpr float MinSourceScale = 0.01f;
constexpr float MaxSourceScale = 100.0f;

// Returns whether the value had to change. With the placement limits, 20000 becomes 10000 and
// gives true, and 5 stays and gives false. NaN and the infinities take the fallback, not the
// nearest bound; NaN equals nothing, so it too is reported as changed.
bool ClampInto(float& value, float low, float high, float fallback) {
    const float clamped = std::isfinite(value) ? std::clamp(value, low, high) : fallback;
    if (clamped == value) return false;
    value = clamped;
    return true;
}

}  // namespace

// Works on a copy and returns it with unknown items dropped, lists cut and placements clamped.
// Null stays null, so a source without a picture is still told apart from an empty one.
std::shared_ptr<Post::PostThumbInfo> Model::SanitizedSource(const std::shared_ptr<Post::PostThumbInfo>& info) const {
    if (!info) return nullptr;
    // A copy: the feed that handed the picture over keeps showing it as it came.
    auto source = std::make_shared<Post::PostThumbInfo>(*info);
    std::size_t cut = 0;
    const auto keepKnown = [&](std::vector<ClientEquippedItem>& items) {
        const std::size_t before = items.size();
        // Unknown items go before the cut, so they take no place from known ones: 70 items with 10
        // unknown leave 60 and nothing more is cut.
        std::erase_if(items, [this](const ClientEquippedItem& item) { return !MasterOf(item.Id); });
        if (items.size() > MaxSourceItems) items.resize(MaxSourceItems);
        cut += before - items.size();
    };
    // Both lists draw on one allowance. With three avatars in each, the first list keeps three and
    // the second keeps one, and two are counted as cut.
    std::size_t avatarsLeft = MaxSourceAvatars;
    for (auto* list : {&source->postThumbAvatarInfos, &source->originPostThumbAvatarInfos}) {
        if (list->size() > avatarsLeft) {
            cut += list->size() - avatarsLeft;
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(avatarsLeft), list->end());
        }
        avatarsLeft -= list->size();
        for (Post::PostThumbAvatarInfo& avatarInfo : *list) {
            keepKnown(avatarInfo.fashionItems);
            ClientAvatarPosition& position = avatarInfo.clientAvatarPosition;
            bool changed = ClampInto(position.X, -MaxSourcePlacement, MaxSourcePlacement, 0.0f);
            // ClampInto stands left of the "or" so that it runs even when an earlier field has
            // changed already; the other way round, the later fields would be skipped.
            changed = ClampInto(position.Y, -MaxSourcePlacement, MaxSourcePlacement, 0.0f) || changed;
            changed = ClampInto(position.Scale, MinSourceScale, MaxSourceScale, 1.0f) || changed;
            // Runs last, when X, Y and Scale are finite and within the source limits.
            changed = position.ClampToEditorRange() || changed;
            // A placement counts once, however many of its fields were changed.
            if (changed) ++cut;
        }
    }
    keepKnown(source->roomItems);
    if (cut > 0)
        Brivel::R7Debug::LogWarning("The source post lost or clamped " + std::to_string(cut) +
                                    " entries: unknown items, too many avatars or items, or placements out of range.");
    return source;
}

void Model::TakeOverSource(const Define::CoordSceneParam& param) {
    defaultMenuType = param.postType;
    startEditMode = param.startEditMode;
    SetDefaultAvatarId(param.avatarId);
}

void Model::SelectSourceFilter(const Define::CoordSceneParam& param) {
    if (!param.info) return;
    filterModel->SetSelectedBlurType(param.info->blurOptionData.BlurType());
    filterModel->SetSelectedFilterId(param.info->filterOptionData.FilterId());
}

// Stores the cleaned source before anything reads it, then picks the filter and blur: from the
// source picture for a new mix, from the draft for a reopened one.
void Model::LoadMix(Define::CoordSceneParam param) {
    param.info = SanitizedSource(param.info);
    mixInfo = std::move(param);
    TakeOverSource(*mixInfo);
    if (!mixInfo->isFromDraft || !coordDraftAccessor) {
        SelectSourceFilter(*mixInfo);
        return;
    }
    // Reopened from the working draft: the user's own choice wins over the source picture's.
    const auto draft = ReadRoutedDraft(0);
    // Points into the local draft, so it is valid just as long as the draft is in scope.
    const auto* room = draft && draft->CoordRoomDraftData ? &*draft->CoordRoomDraftData : nullptr;
    // A draft without a stored choice resets blur and filter to none; the values of the source
    // picture are not used in their place.
    filterModel->SetSelectedBlurType(room && room->PostBlurOptionData ? room->PostBlurOptionData->BlurType()
                                                                      : pb::BlurOption_BlurTypeEnum_NONE);
    filterModel->SetSelectedFilterId(room && room->PostFilterOptionData ? room->PostFilterOptionData->FilterId()
                                                                        : std::string());
}

void Model::LoadMashUp(Define::CoordSceneParam param) {
    param.info = SanitizedSource(param.info);
    mashupInfo = std::move(param);
    TakeOverSource(*mashupInfo);
    SelectSourceFilter(*mashupInfo);
}

// Gives the source placement of the avatar with this id. Without a mix, a picture or a match the
// result is empty. The second list of source avatars is not searched.
std::optional<ClientAvatarPosition> Model::MixHostAvatarPosition(std::int64_t avatarId) const {
    if (!mixInfo || !mixInfo->info) return std::nullopt;
    for (const Post::PostThumbAvatarInfo& source : mixInfo->info->postThumbAvatarInfos)
        if (source.avatarId == avatarId) return source.clientAvatarPosition;
    return std::nullopt;
}

// Hands out a pointer into the stored source, which does not outlive that source. Null means there
// is no source picture, while an empty list means a picture without room items.
const std::vector<ClientEquippedItem>* Model::GetCollaboratorRoomItems() const {
    if (mixInfo) return mixInfo->info ? &mixInfo->info->roomItems : nullptr;
    if (mashupInfo) return mashupInfo->info ? &mashupInfo->info->roomItems : nullptr;
    return nullptr;
}

// Renews the marks of what the user's other avatar wears: old marks are cleared from both item
// lists, the worn ids are collected, and their items get the icon. Clearing comes first, or items
// taken off since the last call would keep their mark.
void Model::SetOpponentItem() {
    opponentDisposable.Clear();
    for (const auto* list : {&allItems, &rentalShopItems})
        for (const ItemDataPtr& item : *list)
            if (item->HasOptions(ItemShow::AvatarIcon)) item->RemoveOptions(ItemShow::AvatarIcon);

    std::int64_t currentId = CurrentMyAvatarId();
    // Before the picture has an avatar of mine, the one being dressed is the user's current one.
    if (!avatar->CurrentMyAvatarData())
        if (const auto current = userAvatarModel.GetCurrentAvatar()) currentId = current->AvatarId();
    const CoordAvatarModel::AvatarDataPtr inPicture = avatar->GetOpponent();
    Tamsine::Avatar* opponentBody = inPicture ? inPicture->Avatar() : nullptr;
    std::vector<std::string> ids;
    // In the picture, the items on the body count, with edits not yet stored. Without a body
    // there, the stored outfit is used.
    if (opponentBody) {
        for (const auto& item : opponentBody->AttachItemList()) ids.push_back(item->ItemId());
    } else if (const auto stored = userAvatarModel.GetOpponent(currentId)) {
        for (const pb::EquippedItem& item : stored->FashionInfo().EquippedItems()) ids.push_back(item.id());
    }
    // The marked items all take the same reactive texture, so they can be marked now and show the
    // picture once the render below delivers it.
    const auto icon = avatarThumbFactory->TargetTextureRp();
    const auto markAll = [&icon](const std::vector<ItemDataPtr>& list, std::string_view id) {
        for (const ItemDataPtr& item : list)
            if (item->ItemId() == id) item->SetAvatarIcon(icon);
    };
    for (const std::string& id : ids) {
        const auto rented = useRentalShopItemIdAndAvatarIdDict.find(id);
        // An item rented for another avatar is marked in the rental list, any other in the main
        // list. An item rented for the current avatar therefore does not mark its rental entry.
        const bool rentedByOther = rented != useRentalShopItemIdAndAvatarIdDict.end() && rented->second != currentId;
        markAll(rentedByOther ? rentalShopItems : allItems, id);
    }
    if (!opponentBody) return;

    std::vector<std::string> thumbIds;
    for (const auto& item : opponentBody->AttachItemList()) thumbIds.push_back(item->ItemId());
    // The skin is held by the avatar data apart from the attached items, so it is added here for
    // the render.
    if (!inPicture->SkinItemId().empty()) thumbIds.insert(thumbIds.begin(), inPicture->SkinItemId());
    ThumbnailCreator::CreateParameter parameter(std::move(thumbIds), opponentBody->GetFaceParam(), ClientAvatarPosition());
    // The icon shows the avatar at its default placement, wherever it stands in the picture.
    parameter.SetAvatarPositionToDefault();
    avatarThumbFactory->CreateTargetTextureAsync(inPicture->AvatarId, {std::move(parameter)}, Token()).Forget();
    // The skin is not among the ids collected from the body, so the loop above did not mark it.
    if (!inPicture->SkinItemId().empty())
        for (const ItemDataPtr& item : allItems)
            if (item->ItemId() == inPicture->SkinItemId()) {
                item->SetAvatarIcon(icon);
                break;
            }
}

}  // namespace Tamsine::Coord
