#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/net/RequestFlag.h"
#include "framework/net/RpcResult.h"
#include "proto/news.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine::Notification {

// The schedule tab's rows. Main thread.
class ScheduleModel : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    // One row of the tab; only schedule rows carry a schedule id.
    struct ScheduleDisplayRow {
        std::optional<std::string> scheduleId;
        std::int32_t month = 0;
        std::string scheduleUrl;
        std::int64_t commentCount = 0;
    };

    explicit ScheduleModel(ClientGetter getClient) : getClient(std::move(getClient)) {}
    ScheduleModel(const ScheduleModel&) = delete;
    ScheduleModel& operator=(const ScheduleModel&) = delete;

    using Row = std::shared_ptr<const ScheduleDisplayRow>;

    const Engine::Rx::ReactiveCollection<Row>& ScheduleDisplayList() const { return displayList; }
    // The schedule's row; null when the tab does not list it.
    Row FindScheduleItemData(const std::string& scheduleId) const;
    // Asks for the schedule list; the rows stay as they are.
    Engine::Task<Brivel::Net::RpcResult<pb::GetScheduleResponse>> GetSchedule(Brivel::Net::RequestFlag flag,
                                                                              Engine::CancellationToken ct);
    // Builds the rows anew from the server's list; a failed call leaves none.
    Engine::Task<void> InitSchedule(Engine::CancellationToken ct);

    void Dispose() override {
        disposed = true;
        displayList.Clear();
    }
    bool IsDisposed() const { return disposed; }

private:
    ClientGetter getClient;
    Engine::Rx::ReactiveCollection<Row> displayList;
    bool disposed = false;
};

}  // namespace Tamsine::Notification
