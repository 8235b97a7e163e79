#include "app/coord/presenter/CoordUsingListModel.h"

#include <utility>

namespace Tamsine::CoordUsingList {

void CoordUsingListModel::SetInfo(std::vector<AvatarEntry> owners, std::vector<AvatarEntry> origins,
                                  std::vector<std::string> roomIds, std::vector<std::string> decorations) {
    ownerAvatars = std::move(owners);
    originAvatars = std::move(origins);
    roomItemIds = std::move(roomIds);
    decoIds = std::move(decorations);
    ++setInfoCount;
}

}  // namespace Tamsine::CoordUsingList
