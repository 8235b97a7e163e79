#include "app/coord/presenter/CoordUsingListPresenter.h"

#include <utility>

namespace Tamsine::CoordUsingList {

Engine::Task<void> CoordUsingListPresenter::OpenAsync(bool canGotoShop, LayerType layer,
                                                      Engine::CancellationToken cancellationToken) {
    openRequests.push_back({canGotoShop, layer});
    return Engine::Tasks::CompletedTask();
}

}  // namespace Tamsine::CoordUsingList
