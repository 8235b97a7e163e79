#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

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

// Opens the items-used-in-this-post view from its model. This form keeps the requests; the view
// comes with its own work.
class CoordUsingListPresenter {
public:
    struct OpenRequest {
        bool canGotoShop = false;
        LayerType layer = LayerType::Front;
    };

    explicit CoordUsingListPresenter(CoordUsingListModel& model) : model(model) {}

    Engine::Task<void> OpenAsync(bool canGotoShop, LayerType layer, Engine::CancellationToken cancellationToken = {});

    const std::vector<OpenRequest>& OpenRequests() const { return openRequests; }
    CoordUsingListModel& Model() { return model; }

private:
    CoordUsingListModel& model;
    std::vector<OpenRequest> openRequests;
};

}  // namespace Tamsine::CoordUsingList
