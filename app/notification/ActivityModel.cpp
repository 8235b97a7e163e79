#include "app/notification/ActivityModel.h"

namespace Tamsine::Notification {

Engine::Task<void> ActivityModel::LoadFirstPageAsync(FilterType filter) {
    // A number from outside the wire's range would name no filter.
    if (disposed || !pb::ActivityFilterType::Enum_IsValid(filter)) co_return;
    currentFilterType = filter;
    firstPageSubject.OnNext(filter);
    listInitSubject.OnNext(viewList);
}

void ActivityModel::Dispose() {
    if (disposed) return;
    disposed = true;
    currentFilterType = pb::ActivityFilterType::ALL;
    viewList.clear();
    firstPageSubject.OnCompleted();
    listInitSubject.OnCompleted();
}

}  // namespace Tamsine::Notification
