/*
 * Loads the fan club lists from the server into the row model and carries out accept, reject,
 * kick, leave and join requests. A full load replaces the rows and sets the paging cursors; the
 * further-page loads continue from those cursors. Coroutines that touch the model after a wait
 * hold a share of its alive flag and test it first. Run and generation counters then drop answers
 * that a newer load or a Dispose has overtaken.
 */
#include "app/fan/Model.h"

#include <utility>

#include "app/ui/fan/FanListRows.h"
#include "app/user/UserFanModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/ScopeExit.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::Fan {

namespace {

using Brivel::Net::RequestArgs;
using Brivel::Net::RpcResult;

// Takes the token as it was before the request, so an answer arriving after a cancellation counts
// as failed even when it holds a result.
template <class Response>
bool Succeeded(const RpcResult<Response>& answer, const Engine::CancellationToken& token) {
    return !answer.HasError() && answer.Result && !token.IsCancellationRequested();
}

}  // namespace

Model::Model(GetClient getClient, UserFanModel& userFanModel)
    : getClient(std::move(getClient)), userFanModel(userFanModel) {}

// Dispose cancels and empties the rows while the members are still whole. The flag then tells
// waiting coroutines and open loading scopes to leave the model alone.
Model::~Model() {
    Dispose();
    *alive = false;
    isLoading.Dispose();
}

// Asks the getter anew for each request and gives null when there is no getter, so callers test
// the client before sending.
std::shared_ptr<Brivel::Net::IGrpcClient> Model::Client() const { return getClient ? getClient() : nullptr; }

std::shared_ptr<const RequestArgs> Model::Args() const {
    // No loading indicator, no retry, no error dialog: the callers decide what the user sees.
    return std::make_shared<const RequestArgs>(Brivel::Net::RequestFlag::None, Brivel::Net::ErrorNotifyRule::Ignore,
                                               cancellation.Token());
}

void Model::ReplaceRows() {
    // A bound list that sees its rows go asks for a next page; the paging state still belongs to
    // the rows that went, so no page starts until the new rows have set their own.
    replacingRows = true;
    // A guard, so the flag also falls if clearing the rows throws.
    const Engine::ScopeExit replaced([this] { replacingRows = false; });
    fanDataModel.Clear();
    // Tells further pages still on their way that the rows they were to continue are gone.
    ++rowsGeneration;
}

// Counts open scopes so that isLoading stays true while operations overlap. With two loads the
// count is 2; the first to end leaves 1 and the value true, the second reaches 0 and sets false.
Engine::Disposable Model::GetLoadingScope() {
    ++loadingScopes;
    isLoading.SetValue(true);
    const std::weak_ptr<bool> live = alive;
    auto closed = std::make_shared<bool>(false);
    return Engine::Disposable::Create([this, live, closed] {
        // A repeated dispose must not lower the count twice.
        if (*closed) return;
        *closed = true;
        // The scope can outlive the model, so no member is touched before this test.
        if (auto l = live.lock(); !l || !*l) return;
        if (--loadingScopes == 0) isLoading.SetValue(false);
    });
}

// Fetches the first page of members and of requests in one call. On false the rows stay as they
// were.
Engine::Task<bool> Model::Load() {
    const Engine::Disposable loading = GetLoadingScope();
    const Engine::ScopeExit loadEnd([loading] { loading.Dispose(); });
    const auto client = Client();
    if (!client || cancellation.IsCancellationRequested()) co_return false;
    // The counter is shared with LoadFanList, as either load replaces all rows. If run 3 is
    // applied before run 2 answers, 2 < 3 drops the older answer.
    const std::uint64_t run = ++loadRun;
    const Engine::CancellationToken token = cancellation.Token();
    pb::GetMyFanclubInfoRequest request;
    request.set_find_type(pb::GetMyFanclubInfoRequest::BOTH);
    request.set_sort_order(CurrentOrder);
    request.set_offset_time(0);
    // The coroutine's own share of the flag, readable after the wait even when the model is gone.
    const auto modelAlive = alive;
    Engine::Task<RpcResult<pb::GetMyFanclubInfoResponse>> sending =
        client->FanclubService().GetMyFanclubInfoAsync(std::move(request), Args());
    auto answer = co_await sending;
    // Rows of a full load asked for later (or a Dispose) are newer than these.
    if (!*modelAlive || run < appliedLoadRun || !Succeeded(answer, token)) co_return false;
    // Moves only for an applied answer, so a newer load that failed does not shut out an older one
    // still on its way.
    appliedLoadRun = run;
    const pb::GetMyFanclubInfoResponse& response = *answer.Result;
    // Empties all three lists, so the rows of the joined clubs go as well.
    ReplaceRows();
    // An absent list is passed as null, which leaves it without rows and ends its paging.
    fanDataModel.FillMembers(fanDataModel.MemberList(), response.has_member_list() ? &response.member_list() : nullptr,
                             true);
    fanDataModel.FillRequests(response.has_request_list() ? &response.request_list() : nullptr);
    co_return true;
}

// Takes the same course as Load for the joined clubs; the own club's members and requests are
// cleared with the old rows.
Engine::Task<bool> Model::LoadFanList() {
    const Engine::Disposable loading = GetLoadingScope();
    const Engine::ScopeExit loadEnd([loading] { loading.Dispose(); });
    const auto client = Client();
    if (!client || cancellation.IsCancellationRequested()) co_return false;
    const std::uint64_t run = ++loadRun;
    const Engine::CancellationToken token = cancellation.Token();
    pb::GetJoinedFanclubListRequest request;
    request.set_offset_join_time(0);
    const auto modelAlive = alive;
    Engine::Task<RpcResult<pb::GetJoinedFanclubListResponse>> sending =
        client->FanclubService().GetJoinedFanclubListAsync(std::move(request), Args());
    auto answer = co_await sending;
    // The alive flag has to be tested first, because appliedLoadRun is a member of the model.
    if (!*modelAlive || run < appliedLoadRun || !Succeeded(answer, token)) co_return false;
    appliedLoadRun = run;
    const pb::GetJoinedFanclubListResponse& response = *answer.Result;
    ReplaceRows();
    fanDataModel.FillMembers(fanDataModel.FanList(), response.has_list() ? &response.list() : nullptr, false);
    co_return true;
}

// Appends the next page to the current tab's list, showing a loading row meanwhile. Does nothing
// when that list has no further page.
Engine::Task<void> Model::MoreLoadFanClub() {
    const Engine::Disposable loading = GetLoadingScope();
    const Engine::ScopeExit loadEnd([loading] { loading.Dispose(); });
    if (isMoreLoading || replacingRows) co_return;
    // Remembered for the whole call: the tab may change during the wait, but the answer belongs to
    // the one it was asked for.
    const TabStatus tab = fanDataModel.CurrentTab;
    const bool requests = tab == TabStatus::Request;
    if (!(requests ? fanDataModel.RequestHasNext : fanDataModel.MemberHasNext)) co_return;
    const auto client = Client();
    if (!client || cancellation.IsCancellationRequested()) co_return;
    RowCollection& list = requests ? fanDataModel.RequestList() : fanDataModel.MemberList();
    // Set before the loading row goes in, since a bound list may ask for another page from inside
    // that insertion.
    isMoreLoading = true;
    // Dispose raises this counter too, so a page begun before it no longer matches and leaves the
    // flag and rows alone.
    const std::uint64_t run = ++moreLoadRun;
    const std::uint64_t generation = rowsGeneration;
    const Engine::CancellationToken token = cancellation.Token();
    fanDataModel.AddLoading(list);
    const auto modelAlive = alive;
    // Runs on every way out from here, after any new rows were appended. The loading row then
    // stands above them, which is why it is found by its type and not by its position.
    const Engine::ScopeExit pageEnd([this, modelAlive, run, generation, &list] {
        // After a Dispose a newer page may own the flag.
        if (!*modelAlive || run != moreLoadRun) return;
        // The flag clears before the loading row goes, so an end still in view can ask again.
        isMoreLoading = false;
        // A full load meanwhile took the loading row with the rows it replaced.
        if (generation == rowsGeneration) fanDataModel.RemoveLoading(list);
    });
    pb::GetMyFanclubInfoRequest request;
    request.set_find_type(requests ? pb::GetMyFanclubInfoRequest::REQUEST : pb::GetMyFanclubInfoRequest::MEMBER);
    request.set_sort_order(CurrentOrder);
    // The cursor is the time of the last listed entry, a request time or a join time depending on
    // the tab.
    request.set_offset_time(requests ? fanDataModel.RequestLastTime : fanDataModel.MemberLastTime);
    Engine::Task<RpcResult<pb::GetMyFanclubInfoResponse>> sending =
        client->FanclubService().GetMyFanclubInfoAsync(std::move(request), Args());
    auto answer = co_await sending;
    if (!*modelAlive || run != moreLoadRun) co_return;
    // The rows were replaced meanwhile (another order): this page continues rows that are gone.
    if (generation != rowsGeneration) co_return;
    if (!Succeeded(answer, token)) {
        // No asking again in a loop while the server fails: the next full load pages anew.
        (requests ? fanDataModel.RequestHasNext : fanDataModel.MemberHasNext) = false;
        co_return;
    }
    fanDataModel.AppendFurtherPage(tab, *answer.Result);
}

// Does for the joined clubs what MoreLoadFanClub does for the own club. Both share isMoreLoading,
// so only one further page is on its way at a time.
Engine::Task<void> Model::MoreLoadFanList() {
    const Engine::Disposable loading = GetLoadingScope();
    const Engine::ScopeExit loadEnd([loading] { loading.Dispose(); });
    if (isMoreLoading || replacingRows || !fanDataModel.FanHasNext) co_return;
    const auto client = Client();
    if (!client || cancellation.IsCancellationRequested()) co_return;
    isMoreLoading = true;
    const std::uint64_t run = ++moreLoadRun;
    const std::uint64_t generation = rowsGeneration;
    const Engine::CancellationToken token = cancellation.Token();
    fanDataModel.AddLoading(fanDataModel.FanList());
    const auto modelAlive = alive;
    const Engine::ScopeExit pageEnd([this, modelAlive, run, generation] {
        if (!*modelAlive || run != moreLoadRun) return;
        isMoreLoading = false;
        if (generation == rowsGeneration) fanDataModel.RemoveLoading(fanDataModel.FanList());
    });
    pb::GetJoinedFanclubListRequest request;
    request.set_offset_join_time(fanDataModel.FanLastTime);
    Engine::Task<RpcResult<pb::GetJoinedFanclubListResponse>> sending =
        client->FanclubService().GetJoinedFanclubListAsync(std::move(request), Args());
    auto answer = co_await sending;
    if (!*modelAlive || run != moreLoadRun || generation != rowsGeneration) co_return;
    if (!Succeeded(answer, token)) {
        // Keeps the list from asking again as soon as the loading row goes; the next LoadFanList
        // sets the flag anew.
        fanDataModel.FanHasNext = false;
        co_return;
    }
    fanDataModel.AppendJoinedPage(*answer.Result);
}

// Sends the answer to one join request and changes the lists only once the server has confirmed
// it. False means there was no such row, an answer for the same mid was already under way, or the
// request failed.
Engine::Task<bool> Model::OnAcceptOrReject(std::pair<std::string, bool> request) {
    const std::string mid = request.first;
    const bool accept = request.second;
    // The shared pointer keeps the row's data readable after the row has left the list.
    const std::shared_ptr<UI::FanRequestListItemData> row = fanDataModel.FindRequest(mid);
    // A second answer while the first is on its way would only be refused by the server.
    if (!row || answering.contains(mid)) co_return false;
    answering.insert(mid);
    const auto modelAlive = alive;
    Engine::Task<bool> sending = accept ? AcceptRequest(mid) : RejectRequest(mid);
    const bool answered = co_await sending;
    if (!*modelAlive) co_return false;
    // Done after a failure too, so the request can be answered again.
    answering.erase(mid);
    if (!answered) co_return false;
    // The row may have gone meanwhile (a reload, a block): then the lists show what they show.
    if (!fanDataModel.RequestList().Remove(row)) co_return true;
    // A reject is complete once its row is gone; an accept also needs a member row.
    if (accept) {
        // The new member goes to the end whatever the order: the rows above stay where they are.
        fanDataModel.AddMember(fanDataModel.MemberList(), row->Mid, row->ThumbUrl, row->UserName, true,
                               TimeUtility::ServerTimeToUtcDateTime(TimeUtility::GetCurrentUnixTimestampMillis()),
                               true);
    }
    co_return true;
}

// Reports the outcome and leaves the rows to OnAcceptOrReject. After the wait it reads only its
// own locals, so it needs no alive flag.
Engine::Task<bool> Model::AcceptRequest(std::string mid) {
    const auto client = Client();
    if (!client || cancellation.IsCancellationRequested()) co_return false;
    const Engine::CancellationToken token = cancellation.Token();
    pb::AcceptJoinFanclubRequest request;
    request.set_target_mid(mid);
    Engine::Task<RpcResult<pb::AcceptJoinFanclubResponse>> sending =
        client->FanclubService().AcceptJoinAsync(std::move(request), Args());
    auto answer = co_await sending;
    // The call can go through and still be refused, so both the transport and the result code have
    // to be good.
    co_return Succeeded(answer, token) && answer.Result->result() == pb::AcceptJoinFanclubResponse::SUCCESS;
}

// Works like AcceptRequest, with the reject call and its own result code.
Engine::Task<bool> Model::RejectRequest(std::string mid) {
    const auto client = Client();
    if (!client || cancellation.IsCancellationRequested()) co_return false;
    const Engine::CancellationToken token = cancellation.Token();
    pb::RejectJoinFanclubRequest request;
    request.set_target_mid(mid);
    Engine::Task<RpcResult<pb::RejectJoinFanclubResponse>> sending =
        client->FanclubService().RejectJoinAsync(std::move(request), Args());
    auto answer = co_await sending;
    co_return Succeeded(answer, token) && answer.Result->result() == pb::RejectJoinFanclubResponse::SUCCESS;
}

// Removes a member from the own club, first on the server and then in the list; a refusal leaves
// the list unchanged.
Engine::Task<bool> Model::KickRequest(std::string mid) {
    const auto client = Client();
    if (!client || cancellation.IsCancellationRequested()) co_return false;
    const Engine::CancellationToken token = cancellation.Token();
    pb::KickFanclubMemberRequest request;
    request.set_target_mid(mid);
    const auto modelAlive = alive;
    Engine::Task<RpcResult<pb::KickFanclubMemberResponse>> sending =
        client->FanclubService().KickAsync(std::move(request), Args());
    auto answer = co_await sending;
    if (!*modelAlive || !Succeeded(answer, token) || answer.Result->result() != pb::KickFanclubMemberResponse::SUCCESS)
        co_return false;
    // A reload may already have taken the row. The return value is ignored because the kick itself
    // succeeded.
    fanDataModel.RemoveMember(fanDataModel.MemberList(), mid);
    co_return true;
}

// Goes through userFanModel, which returns a bare result code, so cancellation is tested
// separately after the wait.
Engine::Task<bool> Model::Leave(std::string mid) {
    if (cancellation.IsCancellationRequested()) co_return false;
    const Engine::CancellationToken token = cancellation.Token();
    const auto modelAlive = alive;
    Engine::Task<pb::LeaveFanclubResponse::Result> leaving = userFanModel.Leave(mid, token);
    const pb::LeaveFanclubResponse::Result result = co_await leaving;
    if (!*modelAlive || token.IsCancellationRequested() || result != pb::LeaveFanclubResponse::SUCCESS)
        co_return false;
    fanDataModel.RemoveMember(fanDataModel.FanList(), mid);
    co_return true;
}

// Hands the result code on unchanged and touches no rows. NONE comes back without a request when
// the model was already cancelled.
Engine::Task<pb::RequestJoinFanclubResponse::Result> Model::RequestJoin(std::string mid, bool withFollow) {
    if (cancellation.IsCancellationRequested()) co_return pb::RequestJoinFanclubResponse::NONE;
    Engine::Task<pb::RequestJoinFanclubResponse::Result> joining =
        userFanModel.JoinRequest(mid, withFollow, cancellation.Token());
    const pb::RequestJoinFanclubResponse::Result result = co_await joining;
    co_return result;
}

bool Model::HasRequestData() const { return fanDataModel.RequestList().Count() > 0; }

// Changes the local lists only, without a server call; a list that does not hold the mid stays as
// it is.
void Model::RemoveUser(const std::string& mid) {
    fanDataModel.RemoveMember(fanDataModel.MemberList(), mid);
    fanDataModel.RemoveRequest(mid);
    fanDataModel.RemoveMember(fanDataModel.FanList(), mid);
}

// Outdates all running loads, empties the rows and cancels the requests.
void Model::Dispose() {
    isMoreLoading = false;
    ++moreLoadRun;
    // Counts as an applied run newer than any pending one: from loadRun 4 both become 5, so runs
    // up to 4 fail the comparison.
    appliedLoadRun = ++loadRun;
    answering.clear();
    // Runs with replacingRows set, so a bound list reacting to the cleared rows cannot start a
    // page before the token is cancelled.
    ReplaceRows();
    cancellation.Cancel();
}

}  // namespace Tamsine::Fan
