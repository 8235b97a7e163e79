#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/user/WireEquality.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/avatar.pb.h"
#include "proto/useritem.pb.h"

namespace Tamsine::ClientUser {

class IReadOnlyFashionEquipmentInfo {
public:
    virtual ~IReadOnlyFashionEquipmentInfo() = default;
    virtual const Engine::Rx::ReactiveCollection<pb::EquippedItem>& EquippedItems() const = 0;
};

class IReadOnlyRoomEquipmentInfo {
public:
    virtual ~IReadOnlyRoomEquipmentInfo() = default;
    virtual const Engine::Rx::ReactiveCollection<pb::EquippedItem>& EquippedItems() const = 0;
};

// The items an avatar wears.
class AvatarFashionInfo final : public IReadOnlyFashionEquipmentInfo {
public:
    const Engine::Rx::ReactiveCollection<pb::EquippedItem>& EquippedItems() const override { return equippedItems; }
    Engine::Rx::ReactiveCollection<pb::EquippedItem> equippedItems;
};

// The items of a user's room.
class AvatarRoomInfo final : public IReadOnlyRoomEquipmentInfo {
public:
    const Engine::Rx::ReactiveCollection<pb::EquippedItem>& EquippedItems() const override { return equippedItems; }
    Engine::Rx::ReactiveCollection<pb::EquippedItem> equippedItems;
};

class IReadOnlyAvatarData {
public:
    virtual ~IReadOnlyAvatarData() = default;
    virtual std::int64_t AvatarId() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<std::string> Name() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<std::string> ThumbUrl() const = 0;
    virtual const IReadOnlyFashionEquipmentInfo& FashionInfo() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<pb::AvatarPosition> AvatarPosition() const = 0;
};

// One avatar of a user. Main thread.
class AvatarData final : public IReadOnlyAvatarData {
public:
    explicit AvatarData(std::int64_t avatarId) : avatarId_(avatarId) {}
    // Id, name, thumbnail address, worn items and position of the record.
    explicit AvatarData(const pb::UserAvatarInfo& info);

    std::int64_t AvatarId() const override { return avatarId_; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> Name() const override { return name_; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> ThumbUrl() const override { return thumbUrl_; }
    const IReadOnlyFashionEquipmentInfo& FashionInfo() const override { return fashionInfo_; }
    Engine::Rx::ReadOnlyReactiveProperty<pb::AvatarPosition> AvatarPosition() const override { return position_; }
    AvatarFashionInfo& fashionInfo() { return fashionInfo_; }

    void SetName(const std::string& name) { name_.SetValue(name); }
    // An empty address is ignored.
    void SetThumbUrl(const std::string& url) {
        if (!url.empty()) thumbUrl_.SetValue(url);
    }
    void SetAvatarPosition(const pb::AvatarPosition& position) { position_.SetValue(position); }
    // The given items are as many as the worn ones and each equals some worn item.
    bool IsSameCoord(const std::vector<pb::EquippedItem>& fashionItems) const;

private:
    std::int64_t avatarId_;
    Engine::Rx::ReactiveProperty<std::string> name_{std::string()};
    Engine::Rx::ReactiveProperty<std::string> thumbUrl_{std::string()};
    AvatarFashionInfo fashionInfo_;
    Engine::Rx::ReactiveProperty<pb::AvatarPosition> position_{pb::AvatarPosition()};
};

class IReadOnlyClientUserAvatarModel {
public:
    virtual ~IReadOnlyClientUserAvatarModel() = default;
    virtual int AvatarCount() const = 0;
    // The avatars as they are now; later registrations do not show in it.
    virtual Engine::Rx::ReactiveCollection<std::shared_ptr<const IReadOnlyAvatarData>> Avatars() const = 0;
    // Null when there is none.
    virtual std::shared_ptr<const IReadOnlyAvatarData> GetReadOnlyAvatar(std::int64_t avatarId) const = 0;
    // The first avatar whose id differs from the given one.
    virtual std::shared_ptr<const IReadOnlyAvatarData> GetReadOnlyOpponent(std::int64_t avatarId) const = 0;
    virtual std::shared_ptr<const IReadOnlyAvatarData> GetCurrentReadOnlyAvatar() const = 0;
    // Worn items with that id over all avatars; the room is not counted.
    virtual int GetEquippedItemCount(const std::string& itemId) const = 0;
};

// A user's avatars in registration order (the first is the current one) and their room.
class ClientUserAvatarModel final : public IReadOnlyClientUserAvatarModel {
public:
    ClientUserAvatarModel() = default;
    ClientUserAvatarModel(const google::protobuf::RepeatedPtrField<pb::UserAvatarInfo>& userAvatars,
                          const std::vector<pb::EquippedItem>& roomItems);

    int AvatarCount() const override { return avatars_.Count(); }
    Engine::Rx::ReactiveCollection<std::shared_ptr<const IReadOnlyAvatarData>> Avatars() const override;
    std::shared_ptr<const IReadOnlyAvatarData> GetReadOnlyAvatar(std::int64_t avatarId) const override {
        return GetAvatar(avatarId);
    }
    std::shared_ptr<const IReadOnlyAvatarData> GetReadOnlyOpponent(std::int64_t avatarId) const override {
        return GetOpponent(avatarId);
    }
    std::shared_ptr<const IReadOnlyAvatarData> GetCurrentReadOnlyAvatar() const override { return GetCurrentAvatar(); }
    int GetEquippedItemCount(const std::string& itemId) const override;
    const IReadOnlyRoomEquipmentInfo& RoomInfo() const { return roomInfo_; }

    std::shared_ptr<AvatarData> RegisterAvatarFashion(const pb::UserAvatarInfo& userAvatar);
    std::shared_ptr<AvatarData> GetAvatar(std::int64_t avatarId) const;
    std::shared_ptr<AvatarData> GetOpponent(std::int64_t avatarId) const;
    std::shared_ptr<AvatarData> GetCurrentAvatar() const;
    // Updates the avatar with the record's id, or registers it at the end.
    std::shared_ptr<AvatarData> UpdateAvatarData(const pb::UserAvatarInfo& userAvatar);
    void UpdateAvatarData(const google::protobuf::RepeatedPtrField<pb::UserAvatarInfo>& userAvatarList);
    // Ignored for an empty address or an unknown id.
    void SetThumbUrl(std::int64_t avatarId, const std::string& thumbUrl);
    // An empty list leaves the room as it is.
    void UpdateRoom(const std::vector<pb::EquippedItem>& roomItems);
    // The writable list, in order.
    const Engine::Rx::ReactiveCollection<std::shared_ptr<AvatarData>>& AvatarList() const { return avatars_; }

private:
    Engine::Rx::ReactiveCollection<std::shared_ptr<AvatarData>> avatars_;
    AvatarRoomInfo roomInfo_;
};

}  // namespace Tamsine::ClientUser
