#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tamsine::CoordUsingList {

// The data of the items-used-in-this-post view: the avatars of the picture and of its source, the
// room items and the decorations.
class CoordUsingListModel {
public:
    struct AvatarEntry {
        std::int64_t avatarId = 0;
        std::string name;
    };

    void SetInfo(std::vector<AvatarEntry> ownerAvatars, std::vector<AvatarEntry> originAvatars,
                 std::vector<std::string> roomItemIds, std::vector<std::string> decoIds);

    const std::vector<AvatarEntry>& OwnerAvatars() const { return ownerAvatars; }
    const std::vector<AvatarEntry>& OriginAvatars() const { return originAvatars; }
    const std::vector<std::string>& RoomItemIds() const { return roomItemIds; }
    const std::vector<std::string>& DecoIds() const { return decoIds; }
    std::int32_t SetInfoCount() const { return setInfoCount; }

private:
    std::vector<AvatarEntry> ownerAvatars;
    std::vector<AvatarEntry> originAvatars;
    std::vector<std::string> roomItemIds;
    std::vector<std::string> decoIds;
    std::int32_t setInfoCount = 0;
};

}  // namespace Tamsine::CoordUsingList
