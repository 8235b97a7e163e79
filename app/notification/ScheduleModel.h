#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/notification/ScheduleRows.h"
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

// The schedule tab's rows: each schedule's picture followed by its comment button (schedules
// without an id have none), then one closing text row. Main thread.
class ScheduleModel : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using Row = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
    using RowCollection = Engine::Rx::ReactiveCollection<Row>;

    explicit ScheduleModel(ClientGetter getClient);
    ~ScheduleModel() override;
    ScheduleModel(const ScheduleModel&) = delete;
    ScheduleModel& operator=(const ScheduleModel&) = delete;

    // NewsService.GetSchedule with the flag and token; the rows stay as they are. An error result
    // without a session or once disposed.
    Engine::Task<Brivel::Net::RpcResult<pb::GetScheduleResponse>> GetSchedule(Brivel::Net::RequestFlag flag,
                                                                             Engine::CancellationToken ct);
    // Builds the rows anew from the server's schedule; a failed or cancelled call leaves none.
    Engine::Task<void> InitSchedule(Engine::CancellationToken ct);

    // Marks the schedule read on the server: true at once when it already is; false, and it stays
    // unread, when the call fails (the RPC layer reports it by its default rule) or the server
    // answers FAILED. False too when `ct` ends first. An ask while one runs shares its call.
    Engine::Task<bool> ReadSchedule(Engine::CancellationToken ct);

    const RowCollection& ScheduleDisplayList() const { return scheduleDisplayList; }
    // The picture row of the schedule; null when there is none.
    std::shared_ptr<const UI::Notification::ScheduleItem::Data> FindScheduleItemData(const std::string& scheduleId) const;
    // The row's position, -1 when it is not in the list.
    int GetScheduleItemDataIndex(const std::shared_ptr<const UI::Notification::ScheduleItem::Data>& data) const;

    bool IsReadSchedule() const { return isReadSchedule; }
    void SetIsReadSchedule(bool value) { isReadSchedule = value; }

    // Empties the rows, counts the schedule read and ends the calls under way.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }

private:
    void Reset();
    void AnswerReadJoiners(bool read);

    ClientGetter getClient;
    std::uint64_t scheduleIndex = 0;
    RowCollection scheduleDisplayList;
    bool isReadSchedule = false;
    bool disposed = false;
    bool readRunning = false;
    struct ReadJoiner {
        Engine::TaskCompletionSource<bool> answer;
        Engine::CancellationToken ct;
    };
    std::vector<ReadJoiner> readJoiners;
    Engine::CancellationTokenSource allCts;
    // Which InitSchedule is the latest: an older one that finishes late adds nothing.
    std::uint64_t loadGeneration = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Notification
