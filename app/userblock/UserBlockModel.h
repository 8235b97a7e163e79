#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine::UserBlock {

// The signed-in user's blocks: every block the server accepted is told on BlockUserObs, so the
// lists that show that user can drop them. Main thread.
class UserBlockModel {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    explicit UserBlockModel(GetClient getClient);
    ~UserBlockModel();
    UserBlockModel(const UserBlockModel&) = delete;
    UserBlockModel& operator=(const UserBlockModel&) = delete;

    // The mid of each user just blocked; completes on Dispose.
    Engine::Rx::Observable<std::string> BlockUserObs() const { return blockUserSubject; }
    // Records a block the server accepted and publishes the mid once. An empty mid, or a call
    // after Dispose, publishes nothing.
    void OnBlocked(const std::string& mid);

    void Dispose();
    bool IsDisposed() const { return disposed; }

private:
    [[maybe_unused]] GetClient getClient;
    Engine::Rx::Subject<std::string> blockUserSubject;
    bool disposed = false;
};

}  // namespace Tamsine::UserBlock
