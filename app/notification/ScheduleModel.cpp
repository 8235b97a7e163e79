/*
 * Loads the schedule into a flat list of display rows and reports it as read to the server.
 * InitSchedule empties the list, waits for the answer and fills it again, unless a newer load or a
 * disposal has overtaken it. ReadSchedule keeps at most one call running and lets later askers
 * share its answer. After each wait that is followed by member access, the coroutines first check
 * a shared life flag, because the model may have been destroyed meanwhile.
 */
#include "app/notification/ScheduleModel.h"

#include <utility>

#include "app/notification/ScheduleRows.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/NewsServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Notification {

using Brivel::Net::RpcResult;

ScheduleModel::ScheduleModel(ClientGetter getClient) : getClient(std::move(getClient)) {}

ScheduleModel::~ScheduleModel() {
    *alive = false;
    // Cancelling may resume waiting coroutines, so the life flag is already false by now. Joiners
    // are answered last, so that none waits forever.
    allCts.Cancel();
    AnswerReadJoiners(false);
}

Engine::Task<RpcResult<pb::GetScheduleResponse>> ScheduleModel::GetSchedule(Brivel::Net::RequestFlag flag,
                                                                             Engine::CancellationToken ct) {
    auto client = disposed || !getClient ? nullptr : getClient();
    if (!client) co_return RpcResult<pb::GetScheduleResponse>(Brivel::Net::GrpcClientException::CreateNotReachable());
    // The call ends when either the caller's token or the model's own source is cancelled.
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({ct, allCts.Token()});
    Engine::Task<RpcResult<pb::GetScheduleResponse>> sending = client->NewsService().GetScheduleAsync(
        google::protobuf::Empty(), std::make_shared<const Brivel::Net::RequestArgs>(
                                       flag, Brivel::Net::RequestArgs::DefaultNotifyRule, linked.Token()));
    co_return co_await sending;
}

Engine::Task<void> ScheduleModel::InitSchedule(Engine::CancellationToken ct) {
    Reset();
    // With load 1 still waiting, a second call raises the counter to 2; load 1 then compares 1
    // with 2 and leaves without adding rows.
    const std::uint64_t generation = ++loadGeneration;
    std::shared_ptr<bool> living = alive;
    Engine::Task<RpcResult<pb::GetScheduleResponse>> loading = GetSchedule(Brivel::Net::RequestFlag::None, ct);
    auto result = co_await loading;
    // The life flag has to be tested first: the other two conditions read members.
    if (!*living || disposed || generation != loadGeneration) co_return;
    if (result.HasError() || !result.Result || ct.IsCancellationRequested()) co_return;
    isReadSchedule = result.Result->is_read();
    // Row numbers run across all kinds. A schedule with an id takes 1 for its picture and 2 for
    // its comment button, a second one without an id takes 3, and the closing text takes 4.
    for (const auto& schedule : result.Result->schedule_list()) {
        scheduleDisplayList.Add(
            std::make_shared<UI::Notification::ScheduleItem::Data>(++scheduleIndex, schedule.schedule_id(), schedule.schedule_url()));
        if (!schedule.schedule_id().empty())
            scheduleDisplayList.Add(std::make_shared<UI::Notification::ScheduleCommentItem::Data>(
                ++scheduleIndex, schedule.schedule_id(), schedule.comment_count()));
    }
    scheduleDisplayList.Add(std::make_shared<UI::Notification::ScheduleTextItem::Data>(++scheduleIndex));
}

Engine::Task<bool> ScheduleModel::ReadSchedule(Engine::CancellationToken ct) {
    if (isReadSchedule) co_return true;
    if (disposed) co_return false;
    if (readRunning) {
        // One read on the server at a time; a second ask waits for the running one's answer.
        Engine::TaskCompletionSource<bool> joined;
        readJoiners.push_back({joined, ct});
        Engine::Task<bool> answer = joined.GetTask();
        // Nothing after this wait touches the model, since the destructor too may be what answers
        // it.
        const bool read = co_await answer;
        co_return read && !ct.IsCancellationRequested();
    }
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return false;
    std::shared_ptr<bool> living = alive;
    readRunning = true;
    // The call itself is not cancelled by `ct`: the server may take the read even when the
    // screen has gone; only the model's end stops it.
    Engine::Task<RpcResult<pb::ReadScheduleResponse>> sending = client->NewsService().ReadScheduleAsync(
        google::protobuf::Empty(), std::make_shared<const Brivel::Net::RequestArgs>(
                                       Brivel::Net::RequestFlag::None, Brivel::Net::RequestArgs::DefaultNotifyRule,
                                       allCts.Token()));
    auto result = co_await sending;
    // The destructor has already answered the joiners.
    if (!*living) co_return false;
    readRunning = false;
    if (disposed) {
        AnswerReadJoiners(false);
        co_return false;
    }
    // FAILED is the server refusing the read; NONE is an answer that changes nothing.
    const bool read = !result.HasError() && result.Result &&
                      result.Result->result() != pb::ReadScheduleResponse::FAILED;
    // A read counts once someone still waits for it: the screens that asked may all have gone.
    bool waited = !ct.IsCancellationRequested();
    // One remaining waiter is enough: if the first asker has cancelled but a joiner has not, the
    // read counts, though the first asker still gets false.
    for (const ReadJoiner& joiner : readJoiners) waited = waited || !joiner.ct.IsCancellationRequested();
    if (read && waited) isReadSchedule = true;
    AnswerReadJoiners(read);
    co_return read && !ct.IsCancellationRequested();
}

void ScheduleModel::AnswerReadJoiners(bool read) {
    // The list is emptied before anyone is answered, so a joiner that resumes at once and asks
    // again cannot disturb this loop.
    auto joiners = std::exchange(readJoiners, {});
    for (auto& joiner : joiners) joiner.answer.TrySetResult(read);
}

std::shared_ptr<const UI::Notification::ScheduleItem::Data> ScheduleModel::FindScheduleItemData(
    const std::string& scheduleId) const {
    // The cast picks out the picture rows; the comment row carrying the same id is not what is
    // sought.
    for (const Row& row : scheduleDisplayList)
        if (auto item = std::dynamic_pointer_cast<const UI::Notification::ScheduleItem::Data>(row);
            item && item->scheduleId == scheduleId)
            return item;
    return nullptr;
}

int ScheduleModel::GetScheduleItemDataIndex(
    const std::shared_ptr<const UI::Notification::ScheduleItem::Data>& data) const {
    if (!data) return -1;
    int index = 0;
    for (const Row& row : scheduleDisplayList) {
        // Compared by identity, not by id, so a row from before a reload is not found. Positions
        // count every row from 0: after a schedule with a comment button, the next picture is at
        // 2.
        if (row.get() == data.get()) return index;
        ++index;
    }
    return -1;
}

void ScheduleModel::Reset() {
    scheduleIndex = 0;
    scheduleDisplayList.Clear();
    // Until a load succeeds the schedule counts as read, so ReadSchedule answers true without
    // calling the server.
    isReadSchedule = true;
}

void ScheduleModel::Dispose() {
    if (disposed) return;
    disposed = true;
    // Makes a load still under way outdated, so it cannot refill the emptied list. Joiners are
    // answered by the running read as it ends.
    ++loadGeneration;
    allCts.Cancel();
    Reset();
}

}  // namespace Tamsine::Notification
