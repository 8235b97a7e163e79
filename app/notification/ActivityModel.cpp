#include "app/notification/ActivityModel.h"

namespace Tamsine::Notification {

Engine::Task<void> ActivityModel::LoadFirstPageAsync(FilterType filter) {
    // A number from outside the wire's range would name no filter.
    if (!disposed && pb::ActivityFilterType::Enum_IsValid(filter)) currentFilterType = filter;
    co_return;
}

void ActivityModel::Dispose() {
    disposed = true;
    currentFilterType = pb::ActivityFilterType::ALL;
}

}  // namespace Tamsine::Notification
