/*
 * Holds a user's avatars and room items, filled from protobuf records. A record passed to
 * UpdateAvatarData is looked up by id with GetAvatar; a known avatar is rewritten in place, an
 * unknown one goes to RegisterAvatarFashion, which appends it. The lookups scan the list in
 * registration order and answer shared pointers, so a caller's pointer shows later updates.
 */
#include "app/user/AvatarData.h"

#include <algorithm>

namespace Tamsine::ClientUser {

AvatarData::AvatarData(const pb::UserAvatarInfo& info) : avatarId_(info.avatar_id()) {
    name_.SetValue(info.name());
    SetThumbUrl(info.thumb_url());
    for (const auto& item : info.fashion_list()) fashionInfo_.equippedItems.Add(item);
    position_.SetValue(info.avatar_position());
}

// Order does not matter: {B, A} matches worn {A, B}. The sizes are compared because the search
// alone would accept a mere part of the outfit.
bool AvatarData::IsSameCoord(const std::vector<pb::EquippedItem>& fashionItems) const {
    const auto& worn = fashionInfo_.equippedItems.Items();
    if (fashionItems.size() != worn.size()) return false;
    return std::all_of(fashionItems.begin(), fashionItems.end(), [&](const pb::EquippedItem& item) {
        return std::find(worn.begin(), worn.end(), item) != worn.end();
    });
}

ClientUserAvatarModel::ClientUserAvatarModel(const google::protobuf::RepeatedPtrField<pb::UserAvatarInfo>& userAvatars,
                                             const std::vector<pb::EquippedItem>& roomItems) {
    for (const auto& item : roomItems) roomInfo_.equippedItems.Add(item);
    for (const auto& avatar : userAvatars) RegisterAvatarFashion(avatar);
}

// The list is copied but the avatars are shared, so a later change of a name shows through the
// snapshot.
Engine::Rx::ReactiveCollection<std::shared_ptr<const IReadOnlyAvatarData>> ClientUserAvatarModel::Avatars() const {
    std::vector<std::shared_ptr<const IReadOnlyAvatarData>> snapshot(avatars_.begin(), avatars_.end());
    return Engine::Rx::ReactiveCollection<std::shared_ptr<const IReadOnlyAvatarData>>(std::move(snapshot));
}

// Counts every wearing: an item worn by two avatars gives 2.
int ClientUserAvatarModel::GetEquippedItemCount(const std::string& itemId) const {
    int count = 0;
    for (const auto& avatar : avatars_)
        for (const auto& item : avatar->FashionInfo().EquippedItems())
            if (item.id() == itemId) ++count;
    return count;
}

// Does not look for an existing id; of two entries with one id, GetAvatar finds the earlier.
std::shared_ptr<AvatarData> ClientUserAvatarModel::RegisterAvatarFashion(const pb::UserAvatarInfo& userAvatar) {
    auto avatar = std::make_shared<AvatarData>(userAvatar);
    avatars_.Add(avatar);
    return avatar;
}

std::shared_ptr<AvatarData> ClientUserAvatarModel::GetAvatar(std::int64_t avatarId) const {
    for (const auto& avatar : avatars_)
        if (avatar->AvatarId() == avatarId) return avatar;
    return nullptr;
}

// With ids 7 and 9 registered, asking with 7 gives 9; an id not in the list gives the first
// avatar.
std::shared_ptr<AvatarData> ClientUserAvatarModel::GetOpponent(std::int64_t avatarId) const {
    for (const auto& avatar : avatars_)
        if (avatar->AvatarId() != avatarId) return avatar;
    return nullptr;
}

std::shared_ptr<AvatarData> ClientUserAvatarModel::GetCurrentAvatar() const {
    return avatars_.Count() > 0 ? avatars_[0] : nullptr;
}

std::shared_ptr<AvatarData> ClientUserAvatarModel::UpdateAvatarData(const pb::UserAvatarInfo& userAvatar) {
    auto avatar = GetAvatar(userAvatar.avatar_id());
    if (!avatar) return RegisterAvatarFashion(userAvatar);
    // Rewriting in place keeps the object that callers already hold. An empty thumbnail address in
    // the record leaves the old one standing.
    avatar->SetName(userAvatar.name());
    avatar->SetThumbUrl(userAvatar.thumb_url());
    auto& worn = avatar->fashionInfo().equippedItems;
    // Without this the record's items would be added to the old ones.
    worn.Clear();
    for (const auto& item : userAvatar.fashion_list()) worn.Add(item);
    avatar->SetAvatarPosition(userAvatar.avatar_position());
    return avatar;
}

void ClientUserAvatarModel::UpdateAvatarData(
    const google::protobuf::RepeatedPtrField<pb::UserAvatarInfo>& userAvatarList) {
    for (const auto& avatar : userAvatarList) UpdateAvatarData(avatar);
}

void ClientUserAvatarModel::SetThumbUrl(std::int64_t avatarId, const std::string& thumbUrl) {
    if (auto avatar = GetAvatar(avatarId)) avatar->SetThumbUrl(thumbUrl);
}

void ClientUserAvatarModel::UpdateRoom(const std::vector<pb::EquippedItem>& roomItems) {
    if (roomItems.empty()) return;
    auto& room = roomInfo_.equippedItems;
    room.Clear();
    for (const auto& item : roomItems) room.Add(item);
}

}  // namespace Tamsine::ClientUser
