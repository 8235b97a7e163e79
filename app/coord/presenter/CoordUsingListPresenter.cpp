#include "app/coord/presenter/CoordUsingListPresenter.h"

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

Engine::Task<void> CoordUsingListPresenter::OpenAsync(bool canGotoShop, LayerType layer,
                                                      Engine::CancellationToken cancellationToken) {
    openRequests.push_back({canGotoShop, layer});
    return Engine::Tasks::CompletedTask();
}

}  // namespace Tamsine::CoordUsingList
