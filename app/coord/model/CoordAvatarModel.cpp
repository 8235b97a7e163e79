/*
 * Keeps the list of avatars in a picture and turns each entry's show flag and Index into what the
 * engine avatars display. Entries are shared pointers, so the list, the two current pointers and
 * the callers all see the same flags. Adding, swapping and moving touch only the entries;
 * RefreshIndex is the step that closes gaps in the order and pushes sorting offsets to the
 * avatars. ShowAvatar runs it after changing a flag, and ChangeAvatar reaches it that way for an
 * avatar of mine. The equipment, face and skin methods work on the current avatar of mine and do
 * nothing, or return an empty result, while there is none.
 */
#include "app/coord/model/CoordAvatarModel.h"

#include <algorithm>
#include <limits>

#include "app/avatar/AvatarDef.h"
#include "app/avatar/AvatarItem.h"
#include "app/coord/Define.h"
#include "app/coord/X100Rule.h"

namespace Tamsine::Coord {

// Defined here rather than in the header because its callers are the list getters below. The
// result is a new vector in the order of adding, not by Index, but its pointers share the model's
// entries, so a change made through them changes the model.
template <class Predicate>
std::vector<CoordAvatarModel::AvatarDataPtr> CoordAvatarModel::Where(Predicate predicate) const {
    std::vector<AvatarDataPtr> list;
    for (const AvatarDataPtr& data : avatars)
        if (predicate(*data)) list.push_back(data);
    return list;
}

CoordAvatarModel::AvatarDataPtr CoordAvatarModel::AddAvatar(std::int64_t avatarId, Tamsine::Avatar* avatar,
                                                            bool isMyAvatar, std::string avatarName, bool isShow) {
    if (!avatar) return nullptr;
    // A new shown avatar goes behind those already shown; a hidden one is put right by the next
    // renumbering. An avatar not mine is always shown.
    auto data = std::make_shared<AvatarData>(avatarId, avatar, isMyAvatar, std::move(avatarName),
                                             isMyAvatar ? isShow : true, AvatarShowCount());
    const auto existing = std::find_if(avatars.begin(), avatars.end(),
                                       [avatarId](const AvatarDataPtr& entry) { return entry->AvatarId == avatarId; });
    // Replacing in place keeps the entry's slot in the order of adding. The new Index was counted
    // while the old entry was still listed: with A at 0 and B at 1, both shown, adding A again
    // gives it 2 and leaves 0 empty until RefreshIndex.
    if (existing != avatars.end()) {
        // Both pointers are checked because the same id may return on the other side. If an avatar
        // of mine came back as not mine, SetCurrentAvatar would fill only the other pointer and
        // this one would keep the replaced entry.
        if (currentMyAvatarData == *existing) currentMyAvatarData = nullptr;
        if (currentOtherAvatarData == *existing) currentOtherAvatarData = nullptr;
        *existing = data;
    } else {
        avatars.push_back(data);
    }
    // The added avatar becomes current for its side even when it is hidden.
    SetCurrentAvatar(data);
    return data;
}

void CoordAvatarModel::SetCurrentAvatar(const AvatarDataPtr& avatarData) {
    if (!avatarData) return;
    if (avatarData->IsMyAvatar)
        currentMyAvatarData = avatarData;
    else
        currentOtherAvatarData = avatarData;
}

// Takes the first in the order of adding, not the front-most. When no avatar of mine is shown, the
// current one stays as it was.
void CoordAvatarModel::SetMyFirstShownAvatarAsCurrent() {
    for (const AvatarDataPtr& data : avatars) {
        if (!data->IsMyAvatar || !data->IsShow) continue;
        currentMyAvatarData = data;
        return;
    }
}

void CoordAvatarModel::ChangeAvatar(std::int64_t avatarId, bool shouldSwapShowFlag) {
    const AvatarDataPtr data = GetAvatar(avatarId);
    if (!data) return;
    // An avatar that is not mine only becomes current; flags, order and offsets stay untouched.
    if (!data->IsMyAvatar) {
        currentOtherAvatarData = data;
        return;
    }
    // The flag must be copied before ShowAvatar below sets the new one to true. With A current and
    // shown and B hidden, A turns hidden, then B is shown, and the renumbering gives B 0 and A -1.
    // If both were shown, both stay shown.
    if (shouldSwapShowFlag && currentMyAvatarData && currentMyAvatarData != data)
        currentMyAvatarData->IsShow = data->IsShow;
    currentMyAvatarData = data;
    ShowAvatar(avatarId, true);
}

// The order of calls matters. ChangeAvatar renumbers, so the move to the front starts from an
// order without gaps, and ShowAvatar inside it switches every avatar to its own flag, which would
// undo ShowCurrentAvatarOnly if that came earlier.
bool CoordAvatarModel::ChangeCurrentAvatar() {
    const AvatarDataPtr opponent = GetOpponent();
    if (!opponent) return false;
    ChangeAvatar(opponent->AvatarId, true);
    MoveAvatarToFront(opponent->AvatarId);
    ShowCurrentAvatarOnly();
    return true;
}

CoordAvatarModel::AvatarDataPtr CoordAvatarModel::GetAvatar(std::int64_t avatarId) const {
    for (const AvatarDataPtr& data : avatars)
        if (data->AvatarId == avatarId) return data;
    return nullptr;
}

CoordAvatarModel::AvatarDataPtr CoordAvatarModel::GetOpponent() const {
    if (!currentMyAvatarData) return nullptr;
    for (const AvatarDataPtr& data : avatars)
        if (data->IsMyAvatar && data->AvatarId != currentMyAvatarData->AvatarId) return data;
    return nullptr;
}

// Either side qualifies, shown or hidden; the first one added wins.
CoordAvatarModel::AvatarDataPtr CoordAvatarModel::GetOther(std::int64_t avatarId) const {
    for (const AvatarDataPtr& data : avatars)
        if (data->AvatarId != avatarId) return data;
    return nullptr;
}

// Hidden avatars share -1 after a renumbering, so asking for -1 gives the first of them.
CoordAvatarModel::AvatarDataPtr CoordAvatarModel::GetAvatarByIndex(std::int32_t index) const {
    for (const AvatarDataPtr& data : avatars)
        if (data->Index == index) return data;
    return nullptr;
}

void CoordAvatarModel::ShowAvatar(std::int64_t avatarId, bool isShow) {
    const AvatarDataPtr data = GetAvatar(avatarId);
    if (!data) return;
    data->IsShow = isShow;
    // Every avatar is set again, not just this one, because ChangeAvatar may have altered another
    // entry's flag and ShowCurrentAvatarOnly may have switched shown avatars off.
    for (const AvatarDataPtr& entry : avatars)
        if (Tamsine::Avatar* avatar = entry->Avatar()) avatar->SetSafeActive(entry->IsShow);
    RefreshIndex();
}

// A hidden avatar numbered -1 sorts before the shown ones, so one that has just been shown comes
// out in front. With A 0, B 1 and C newly shown at -1, the result is C 0, A 1, B 2, and the
// offsets are 2, 1 and 0 times AvatarOffset.
void CoordAvatarModel::RefreshIndex() {
    std::vector<AvatarDataPtr> ordered = avatars;
    // Sorts a copy, since the order of adding in the list itself decides the lookups. Stable, so
    // that equal indexes keep that order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const AvatarDataPtr& a, const AvatarDataPtr& b) { return a->Index < b->Index; });
    std::int32_t counter = 0;
    for (const AvatarDataPtr& data : ordered) {
        data->Index = data->IsShow ? counter++ : -1;
        // GetReverseIndex reads the Index just written, so it must come after that line. A hidden
        // avatar gets -1 times AvatarOffset. The product is taken in 64 bits and clamped, so a
        // large one stops at the 32-bit limit instead of overflowing.
        const std::int64_t offset = static_cast<std::int64_t>(GetReverseIndex(data->AvatarId)) * Define::AvatarOffset;
        if (Tamsine::Avatar* avatar = data->Avatar())
            avatar->SetSortingOrderOffset(static_cast<std::int32_t>(std::clamp<std::int64_t>(
                offset, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
    }
}

std::int32_t CoordAvatarModel::GetReverseIndex(std::int64_t avatarId) const {
    const AvatarDataPtr data = GetAvatar(avatarId);
    if (!data || data->Index < 0) return -1;
    // An Index not yet renumbered may reach past the shown count: Index 2 with two shown gives 2 -
    // 1 - 2 = -1. The floor of 0 keeps that apart from the -1 for unknown or hidden avatars.
    return std::max(0, AvatarShowCount() - 1 - data->Index);
}

void CoordAvatarModel::SwapAvatarOrder(std::int32_t index1, std::int32_t index2) {
    if (index1 == index2) return;
    const AvatarDataPtr first = GetAvatarByIndex(index1);
    const AvatarDataPtr second = GetAvatarByIndex(index2);
    // Both are looked up before either is written, so a missing one leaves the order unchanged.
    if (!first || !second) return;
    std::swap(first->Index, second->Index);
}

// Steps forward one place at a time, so the others keep their relative order: from A 0, B 1, C 2,
// moving C gives C 0, A 1, B 2. Index falls by one each turn, which ends the loop. Drawing offsets
// do not change here.
void CoordAvatarModel::MoveAvatarToFront(std::int64_t avatarId) {
    const AvatarDataPtr data = GetAvatar(avatarId);
    if (!data || data->Index <= 0) return;
    while (data->Index > 0) {
        const std::int32_t before = data->Index;
        SwapAvatarOrder(before, before - 1);
        // Nobody stands in front (a gap in the order): step forward alone.
        if (data->Index == before) data->Index = before - 1;
    }
}

// With no current avatar of mine, every avatar is switched off and the reset does nothing. The
// next ShowAvatar for a known id brings back the avatars whose flags say shown.
void CoordAvatarModel::ShowCurrentAvatarOnly() {
    for (const AvatarDataPtr& data : avatars)
        if (Tamsine::Avatar* avatar = data->Avatar()) avatar->SetSafeActive(data == currentMyAvatarData);
    ResetCurrentMyAvatarPosition();
}

void CoordAvatarModel::SetInitialCurrentMyAvatarPosition(const ClientAvatarPosition& position) {
    Tamsine::Avatar* avatar = CurrentMyAvatar();
    if (!avatar) return;
    avatar->SetPosition(position.X, position.Y, 0);
    avatar->SetScale(position.Scale);
    avatar->SetRotate(0, position.RotateY, position.RotateZ);
}

void CoordAvatarModel::ResetCurrentMyAvatarPosition() { SetInitialCurrentMyAvatarPosition(ClientAvatarPosition()); }

void CoordAvatarModel::SetAvatarPosition(std::int64_t avatarId, const ClientAvatarPosition& position) {
    // The two zeros are z and the angle about x, which the overload takes but this caller leaves
    // flat.
    SetAvatarPosition(avatarId, position.X, position.Y, 0, 0, position.RotateY, position.RotateZ, position.Scale);
}

void CoordAvatarModel::SetAvatarPosition(std::int64_t avatarId, float x, float y, float z, float angleX, float angleY,
                                         float angleZ, float scale) {
    const AvatarDataPtr data = GetAvatar(avatarId);
    Tamsine::Avatar* avatar = data ? data->Avatar() : nullptr;
    if (!avatar) return;
    avatar->SetPosition(x, y, z);
    avatar->SetScale(scale);
    avatar->SetRotate(angleX, angleY, angleZ);
}

bool CoordAvatarModel::IsCurrentMyAvatarEquipped(std::string_view itemId) const {
    return GetCurrentMyAvatarEquippedItem(itemId) != nullptr;
}

bool CoordAvatarModel::IsAnyMyAvatarEquipped(std::string_view itemId) const { return GetMyAvatarEquippedCount(itemId) > 0; }

// The pointer is borrowed from the avatar's item list, so the caller must not delete it. Null
// means not worn or no avatar.
const AvatarItem* CoordAvatarModel::GetCurrentMyAvatarEquippedItem(std::string_view itemId) const {
    const Tamsine::Avatar* avatar = CurrentMyAvatar();
    if (!avatar) return nullptr;
    for (const auto& item : avatar->AttachItemList())
        if (item->ItemId() == itemId) return item.get();
    return nullptr;
}

const AvatarItem* CoordAvatarModel::GetCurrentMyAvatarEquippedItem(pb::ItemCategory category) const {
    const Tamsine::Avatar* avatar = CurrentMyAvatar();
    if (!avatar) return nullptr;
    for (const auto& item : avatar->AttachItemList())
        if (item->ItemCategory() == category) return item.get();
    return nullptr;
}

std::vector<std::pair<std::string, pb::ItemCategory>> CoordAvatarModel::GetCurrentMyAvatarEquippedItemList() const {
    std::vector<std::pair<std::string, pb::ItemCategory>> list;
    if (const Tamsine::Avatar* avatar = CurrentMyAvatar())
        for (const auto& item : avatar->AttachItemList()) list.emplace_back(item->ItemId(), item->ItemCategory());
    return list;
}

// Counts hidden avatars of mine as well as shown ones: an item worn by two of them gives 2.
std::int32_t CoordAvatarModel::GetMyAvatarEquippedCount(std::string_view itemId) const {
    std::int32_t count = 0;
    for (const AvatarDataPtr& data : avatars) {
        const Tamsine::Avatar* avatar = data->IsMyAvatar ? data->Avatar() : nullptr;
        if (!avatar) continue;
        for (const auto& item : avatar->AttachItemList())
            if (item->ItemId() == itemId) ++count;
    }
    return count;
}

std::array<std::int32_t, 3> CoordAvatarModel::GetCurrentMyAvatarFacePartsOffset(pb::ItemCategory category) const {
    const Tamsine::Avatar* avatar = CurrentMyAvatar();
    // An empty result is three zeros, the same as for a category without an offset.
    if (!avatar) return {};
    switch (category) {
        case pb::EYE: return avatar->GetFacePartsOffset(AvatarDef::CustomFacePartsType::EYE);
        case pb::EYEBROW: return avatar->GetFacePartsOffset(AvatarDef::CustomFacePartsType::EYEBROW);
        case pb::NOSE: return avatar->GetFacePartsOffset(AvatarDef::CustomFacePartsType::NOSE);
        case pb::LIP: return avatar->GetFacePartsOffset(AvatarDef::CustomFacePartsType::LIP);
        default: return {};
    }
}

void CoordAvatarModel::SetCurrentMyAvatarFacePartsOffset(pb::ItemCategory category, float position) {
    Tamsine::Avatar* avatar = CurrentMyAvatar();
    if (!avatar) return;
    const std::int32_t step = X100Rule::TruncateStep(position);
    switch (category) {
        case pb::EYE: avatar->SetCustomEyePositionY(step); break;
        case pb::EYEBROW: avatar->SetCustomEyebrowPositionY(step); break;
        case pb::NOSE: avatar->SetCustomNosePositionY(step); break;
        case pb::LIP: avatar->SetCustomLipPositionY(step); break;
        default: break;
    }
}

// Zero, or false for the eyebrow flag, counts as unchanged; one differing value is enough. The
// head rotation is asked of the avatar itself, as it is read separately from the face parameters.
bool CoordAvatarModel::IsCurrentMyAvatarFaceParamChanged(pb::ItemCategory category) const {
    const Tamsine::Avatar* avatar = CurrentMyAvatar();
    if (!avatar) return false;
    const FaceParam face = avatar->GetFaceParam();
    switch (category) {
        case pb::HAIR: return face.HairBrightness != 0;
        case pb::EYE:
            return face.EyeOffset[0] != 0 || face.EyeOffset[1] != 0 || face.EyeOffset[2] != 0 || face.EyeColorTint != 0;
        case pb::EYEBROW: return face.EyebrowOffset != 0 || face.IsEyebrowOnHair;
        case pb::NOSE: return face.NoseOffset != 0;
        case pb::LIP: return face.LipOffset != 0;
        case pb::FACELINE: return face.HeadScale != 0 || avatar->GetHeadRotateZ() != 0;
        default: return false;
    }
}

void CoordAvatarModel::SetCurrentMyAvatarSkin(const std::string& skinItemId) {
    if (currentMyAvatarData) currentMyAvatarData->SetSkin(skinItemId);
}

// Moves the selection frame and records the move. With the frame on skin A and B chosen, the step
// holds a detach of A and an attach of B. Choosing A again records both for A.
std::optional<CoordHistory> CoordAvatarModel::SetCurrentMyAvatarBodyColor(const std::string& itemId) {
    if (itemId.empty()) return std::nullopt;
    CoordHistory step;
    for (const auto& item : allItems) {
        if (item->Category() != pb::SKIN || !item->HasOptions(ItemShow::SelectFrame)) continue;
        item->RemoveOptions(ItemShow::SelectFrame);
        step.AddDetachHistory(item->ItemId(), false);
    }
    SetCurrentMyAvatarSkin(itemId);
    // An id missing from the list still sets the skin and is recorded; only the frame is left out.
    const auto chosen = std::find_if(allItems.begin(), allItems.end(),
                                     [&itemId](const auto& item) { return item->ItemId() == itemId; });
    if (chosen != allItems.end()) (*chosen)->AddOptions(ItemShow::SelectFrame);
    step.AddAttachHistory(itemId, false);
    return step;
}

// Counts flags, not indexes, so the result is right even before a renumbering.
std::int32_t CoordAvatarModel::AvatarShowCount() const {
    return static_cast<std::int32_t>(std::count_if(avatars.begin(), avatars.end(), [](const AvatarDataPtr& data) {
        return data->IsShow;
    }));
}

std::int32_t CoordAvatarModel::MyAvatarShowCount() const {
    return static_cast<std::int32_t>(std::count_if(avatars.begin(), avatars.end(), [](const AvatarDataPtr& data) {
        return data->IsMyAvatar && data->IsShow;
    }));
}

std::vector<CoordAvatarModel::AvatarDataPtr> CoordAvatarModel::ShowAvatars() const {
    return Where([](const AvatarData& data) { return data.IsShow; });
}

std::vector<CoordAvatarModel::AvatarDataPtr> CoordAvatarModel::ShowMyAvatars() const {
    return Where([](const AvatarData& data) { return data.IsMyAvatar && data.IsShow; });
}

std::vector<CoordAvatarModel::AvatarDataPtr> CoordAvatarModel::HideMyAvatars() const {
    return Where([](const AvatarData& data) { return data.IsMyAvatar && !data.IsShow; });
}

std::vector<CoordAvatarModel::AvatarDataPtr> CoordAvatarModel::ShowOtherAvatars() const {
    return Where([](const AvatarData& data) { return !data.IsMyAvatar && data.IsShow; });
}

std::vector<CoordAvatarModel::AvatarDataPtr> CoordAvatarModel::MyAvatars() const {
    return Where([](const AvatarData& data) { return data.IsMyAvatar; });
}

// Last in the order of adding, which need not be the rearmost in the picture.
CoordAvatarModel::AvatarDataPtr CoordAvatarModel::LastShowAvatar() const {
    for (auto entry = avatars.rbegin(); entry != avatars.rend(); ++entry)
        if ((*entry)->IsShow) return *entry;
    return nullptr;
}

}  // namespace Tamsine::Coord
