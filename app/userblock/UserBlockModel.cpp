#include "app/userblock/UserBlockModel.h"

#include <utility>

namespace Tamsine::UserBlock {

UserBlockModel::UserBlockModel(GetClient getClient) : getClient(std::move(getClient)) {}

UserBlockModel::~UserBlockModel() { Dispose(); }

void UserBlockModel::OnBlocked(const std::string& mid) {
    if (disposed || mid.empty()) return;
    blockUserSubject.OnNext(mid);
}

void UserBlockModel::Dispose() {
    if (disposed) return;
    disposed = true;
    blockUserSubject.OnCompleted();
}

}  // namespace Tamsine::UserBlock
