#pragma once

#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine::Notification {

// The schedule tab's rows. Main thread.
class ScheduleModel : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    explicit ScheduleModel(ClientGetter getClient) : getClient(std::move(getClient)) {}
    ScheduleModel(const ScheduleModel&) = delete;
    ScheduleModel& operator=(const ScheduleModel&) = delete;

    void Dispose() override { disposed = true; }
    bool IsDisposed() const { return disposed; }

private:
    ClientGetter getClient;
    bool disposed = false;
};

}  // namespace Tamsine::Notification
