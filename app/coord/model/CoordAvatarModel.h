#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/CoordHistory.h"
#include "app/coord/model/AvatarData.h"
#include "app/coord/model/CoordListItemData.h"

namespace Tamsine {
class AvatarItem;
}

namespace Tamsine::Coord {

// The avatars standing in the picture being edited: the user's own (mine), shown or hidden, and
// the source post's avatar of a mix or mash-up; which of mine is being dressed, their
// front-to-back order and the drawing offsets that follow from it. Entries are never removed;
// adding an id again replaces its entry in place. Main thread.
class CoordAvatarModel {
public:
    using AvatarDataPtr = std::shared_ptr<AvatarData>;

    explicit CoordAvatarModel(std::vector<std::shared_ptr<UI::CoordListItemData>> allItems)
        : allItems(std::move(allItems)) {}

    // Null for a missing avatar object.
    AvatarDataPtr AddAvatar(std::int64_t avatarId, Tamsine::Avatar* avatar, bool isMyAvatar, std::string avatarName,
                            bool isShow);
    void SetCurrentAvatar(const AvatarDataPtr& avatarData);
    void SetMyFirstShownAvatarAsCurrent();
    // Switches the avatar of mine being dressed (or the current other avatar). With
    // `shouldSwapShowFlag` the previous avatar of mine takes the new one's show flag first.
    void ChangeAvatar(std::int64_t avatarId, bool shouldSwapShowFlag);
    // To the user's other avatar, alone in front at the default place; false when there is none.
    bool ChangeCurrentAvatar();

    AvatarDataPtr GetAvatar(std::int64_t avatarId) const;
    // The first avatar of mine that is not the current one.
    AvatarDataPtr GetOpponent() const;
    AvatarDataPtr GetOther(std::int64_t avatarId) const;
    AvatarDataPtr GetAvatarByIndex(std::int32_t index) const;

    void ShowAvatar(std::int64_t avatarId, bool isShow);
    // Shown avatars to 0..n-1 in their present order, hidden ones to -1, and every drawing offset
    // refreshed.
    void RefreshIndex();
    // -1 for an unknown or hidden avatar; else n - 1 - Index, the front-most highest.
    std::int32_t GetReverseIndex(std::int64_t avatarId) const;
    void SwapAvatarOrder(std::int32_t index1, std::int32_t index2);
    void MoveAvatarToFront(std::int64_t avatarId);
    // Only the current avatar of mine drawn, at the default place; the show flags stay.
    void ShowCurrentAvatarOnly();

    void SetInitialCurrentMyAvatarPosition(const ClientAvatarPosition& position);
    void ResetCurrentMyAvatarPosition();
    void SetAvatarPosition(std::int64_t avatarId, const ClientAvatarPosition& position);
    void SetAvatarPosition(std::int64_t avatarId, float x, float y, float z, float angleX, float angleY, float angleZ,
                           float scale);

    bool IsCurrentMyAvatarEquipped(std::string_view itemId) const;
    bool IsAnyMyAvatarEquipped(std::string_view itemId) const;
    const AvatarItem* GetCurrentMyAvatarEquippedItem(std::string_view itemId) const;
    const AvatarItem* GetCurrentMyAvatarEquippedItem(pb::ItemCategory category) const;
    std::vector<std::pair<std::string, pb::ItemCategory>> GetCurrentMyAvatarEquippedItemList() const;
    std::int32_t GetMyAvatarEquippedCount(std::string_view itemId) const;

    std::array<std::int32_t, 3> GetCurrentMyAvatarFacePartsOffset(pb::ItemCategory category) const;
    // The position truncated toward zero to a step.
    void SetCurrentMyAvatarFacePartsOffset(pb::ItemCategory category, float position);
    bool IsCurrentMyAvatarFaceParamChanged(pb::ItemCategory category) const;
    void SetCurrentMyAvatarSkin(const std::string& skinItemId);
    // The undo step of the change; none for an empty id.
    std::optional<CoordHistory> SetCurrentMyAvatarBodyColor(const std::string& itemId);

    // In the order of adding.
    const std::vector<AvatarDataPtr>& Avatars() const { return avatars; }
    const AvatarDataPtr& CurrentMyAvatarData() const { return currentMyAvatarData; }
    void SetCurrentMyAvatarData(AvatarDataPtr data) { currentMyAvatarData = std::move(data); }
    const AvatarDataPtr& CurrentOtherAvatarData() const { return currentOtherAvatarData; }
    void SetCurrentOtherAvatarData(AvatarDataPtr data) { currentOtherAvatarData = std::move(data); }
    Tamsine::Avatar* CurrentMyAvatar() const { return currentMyAvatarData ? currentMyAvatarData->Avatar() : nullptr; }
    Tamsine::Avatar* CurrentOtherAvatar() const {
        return currentOtherAvatarData ? currentOtherAvatarData->Avatar() : nullptr;
    }
    std::int32_t AvatarShowCount() const;
    std::int32_t MyAvatarShowCount() const;
    std::vector<AvatarDataPtr> ShowAvatars() const;
    std::vector<AvatarDataPtr> ShowMyAvatars() const;
    std::vector<AvatarDataPtr> HideMyAvatars() const;
    std::vector<AvatarDataPtr> ShowOtherAvatars() const;
    std::vector<AvatarDataPtr> MyAvatars() const;
    AvatarDataPtr LastShowAvatar() const;

private:
    template <class Predicate>
    std::vector<AvatarDataPtr> Where(Predicate predicate) const;

    std::vector<std::shared_ptr<UI::CoordListItemData>> allItems;
    AvatarDataPtr currentMyAvatarData;
    AvatarDataPtr currentOtherAvatarData;
    std::vector<AvatarDataPtr> avatars;
};

}  // namespace Tamsine::Coord
