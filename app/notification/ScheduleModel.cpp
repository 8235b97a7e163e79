#include "app/notification/ScheduleModel.h"

#include <utility>

#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::Notification {

ScheduleModel::Row ScheduleModel::FindScheduleItemData(const std::string& scheduleId) const {
    for (const Row& row : displayList)
        if (row && row->scheduleId && *row->scheduleId == scheduleId) return row;
    return nullptr;
}

Engine::Task<Brivel::Net::RpcResult<pb::GetScheduleResponse>> ScheduleModel::GetSchedule(
    Brivel::Net::RequestFlag flag, Engine::CancellationToken ct) {
    std::shared_ptr<Brivel::Net::GrpcClient> client = !disposed && getClient ? getClient() : nullptr;
    if (!client) co_return Brivel::Net::RpcResult<pb::GetScheduleResponse>();
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(flag, ct);
    Engine::Task<Brivel::Net::RpcResult<pb::GetScheduleResponse>> sending =
        client->NewsService().GetScheduleAsync(google::protobuf::Empty(), std::move(args));
    co_return co_await sending;
}

Engine::Task<void> ScheduleModel::InitSchedule(Engine::CancellationToken ct) {
    Engine::Task<Brivel::Net::RpcResult<pb::GetScheduleResponse>> fetching =
        GetSchedule(Brivel::Net::RequestFlag::Default, ct);
    Brivel::Net::RpcResult<pb::GetScheduleResponse> result = co_await fetching;
    if (disposed) co_return;
    displayList.Clear();
    if (result.HasError() || !result.Result) co_return;
    for (const pb::ScheduleInfo& schedule : result.Result->schedule_list()) {
        auto row = std::make_shared<ScheduleDisplayRow>();
        if (!schedule.schedule_id().empty()) row->scheduleId = schedule.schedule_id();
        row->month = schedule.month();
        row->scheduleUrl = schedule.schedule_url();
        row->commentCount = schedule.comment_count();
        displayList.Add(std::move(row));
    }
}

}  // namespace Tamsine::Notification
