/*
 * Sends the comment requests for one target and carries the answers into its row lists: one thread
 * list, and a map of reply lists keyed by the id of the comment they belong to. The load, post,
 * vote and delete calls are coroutines: they build a request, wait for the server, then change the
 * lists only if the model still exists. A list's last id is its paging cursor, and an empty one
 * means no further page. InitThreadData comes first, since it clears the old lists and sets the
 * thread list and sort order that later pages use. Votes and deletions reach the thread list and
 * at most one reply list, which may share a record.
 */
#include "app/comment/Model.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "app/post/PostInfo.h"
#include "engine/core/Debug.h"
#include "framework/net/CommentServiceRpcClient.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::Comment {

namespace {

using Brivel::Net::RequestArgs;
using Brivel::Net::RequestFlag;
using Brivel::Net::RpcResult;

// Runs at the end of a page request however it ends, unless the model is gone by then.
class PageEnd {
public:
    // The flag is held by its own shared pointer because the request's coroutine can outlast the
    // model that owns it.
    PageEnd(std::shared_ptr<bool> alive, std::function<void()> end) : alive(std::move(alive)), end(std::move(end)) {}
    // The destructor does the work, so an early co_return for a missing client, an error or a
    // cancelled token ends the page like a full answer does. The flag is tested first because the
    // end actions reach into the model through a captured this.
    ~PageEnd() {
        if (*alive) end();
    }
    // A copy would run the end action a second time, when the copy is destroyed.
    PageEnd(const PageEnd&) = delete;
    PageEnd& operator=(const PageEnd&) = delete;

private:
    std::shared_ptr<bool> alive;
    std::function<void()> end;
};

// Moves each comment out of the response into a shared record of its own, so call it once per
// response. Only the comments are taken: last_id and result can still be read afterwards.
template <class Response>
std::vector<CommentRecord> TakeComments(Response& response) {
    std::vector<CommentRecord> records;
    records.reserve(static_cast<std::size_t>(response.comments_size()));
    for (auto& comment : *response.mutable_comments()) records.push_back(std::make_shared<pb::Comment>(std::move(comment)));
    return records;
}

// A list that filled up ends its paging.
template <class List>
void StopWhenFull(List& list, const char* name) {
    // With the cursor already empty there is nothing to stop, so the warning is not logged again
    // for a list that was stopped before.
    if (!list.IsFull() || !list.HasNext()) return;
    Engine::Debug::LogWarning(std::string(name) + " holds " + std::to_string(List::MaxRows) +
                              " rows: no further page is loaded");
    // HasNext only tests whether the last id is empty, so clearing it ends the paging. Callers
    // must therefore store the server's last id before calling this, or the stored id would open
    // the paging again.
    list.SetLastId({});
}

// Applies an accepted vote to every list once; the shared record changes only through the first.
template <class Apply>
void ApplyVote(const std::vector<std::shared_ptr<ICommentEvaluable>>& lists, const std::string& commentId, Apply apply) {
    // Records are compared by address, not by comment id. Suppose a comment with 4 good votes is
    // in the thread list and on top of its reply list as one shared record: the first list raises
    // it to 5, the second gets changeRecord false and refreshes just its row, so the count does
    // not become 6. Two separate records with the same id are each changed once.
    std::vector<const pb::Comment*> changed;
    for (const auto& list : lists) {
        const auto record = list->GetComment(commentId);
        // The record is null when the list lost the comment while the vote was under way. The list
        // is still called, with changeRecord false.
        const bool changeRecord = record && std::find(changed.begin(), changed.end(), record.get()) == changed.end();
        if (changeRecord) changed.push_back(record.get());
        apply(*list, changeRecord);
    }
}

// One vote call. True when the server took it; else the failure action gets NONE for no answer
// (no client, a failed call) or the server's result. False without the action once the model is gone.
template <class Response, class Request, class Send>
Engine::Task<bool> SendVote(std::shared_ptr<Brivel::Net::IGrpcClient> client, Request request, Send send,
                            std::function<void(typename Response::ResultType)> failed, std::shared_ptr<bool> modelAlive) {
    if (!client) {
        if (failed) failed(Response::NONE);
        co_return false;
    }
    // The call is chosen by the member pointer, which lets all four vote requests share this code.
    // The client is a by-value parameter, so the coroutine keeps it alive during the wait.
    Engine::Task<RpcResult<Response>> sending = (client->CommentService().*send)(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::None));
    auto result = co_await sending;
    if (!*modelAlive) co_return false;
    // A failed call and an empty result both become NONE, so the failure action has one value for
    // having no answer from the server.
    const auto answer = result.HasError() || !result.Result ? Response::NONE : result.Result->result();
    if (answer == Response::SUCCESS) co_return true;
    if (failed) failed(answer);
    co_return false;
}

}  // namespace

Model::Model(GetClient getClient, const Master::IBannedGiphyMaster& bannedGiphyMaster)
    : getClient(std::move(getClient)), bannedGiphyMaster(bannedGiphyMaster) {}

// Waiting requests hold this same flag through their own pointer, so they can read it after the
// model is gone and leave its members alone.
Model::~Model() { *alive = false; }

// The getter is asked again for each request, so no client is kept in the model. An empty getter
// gives null, which callers must handle.
std::shared_ptr<Brivel::Net::IGrpcClient> Model::Client() const { return getClient ? getClient() : nullptr; }

// Building a target also sets targetType, because it goes through the dispatching method below.
// That is how InitThreadData sets the kind again after Clear has reset it, and PostComment and
// MoreLoadThreadData then read it from the member.
pb::CommentTargetId Model::MakeTarget(TargetCase kind, const std::string& targetId) {
    pb::CommentTargetId target;
    DispatchCommentTargetTypeInternal(
        kind, [&] { target.set_post_id(targetId); }, [&] { target.set_news_id(targetId); },
        [&] { target.set_schedule_id(targetId); });
    return target;
}

void Model::DispatchCommentTargetTypeInternal(TargetCase targetType, const CommentDispatcher::Action& postAction,
                                              const CommentDispatcher::Action& newsAction,
                                              const CommentDispatcher::Action& scheduleAction) {
    this->targetType = targetType;
    CommentDispatcher::DispatchCommentTargetType(targetType, postAction, newsAction, scheduleAction);
}

// The thread list.

Engine::Task<void> Model::InitThreadData(TargetCase targetType, std::string targetId, pb::SORT_TYPE sortType,
                                         std::shared_ptr<Post::PostInfo> postInfo, Engine::CancellationToken ct) {
    // Must come before MakeTarget: Clear resets targetType, and would wipe the kind that
    // MakeTarget stores.
    Clear();
    threadModel = std::make_shared<ViewModel::ThreadModel>(bannedGiphyMaster);
    this->sortType = sortType;
    pb::FetchPostCommentRequest request;
    request.set_sort_type(sortType);
    request.set_limit(ThreadFetchLimit);
    *request.mutable_target_id() = MakeTarget(targetType, targetId);
    const auto client = Client();
    // The new, empty thread list is already in place here, so without a client the old rows are
    // gone and no page can follow.
    if (!client) co_return;
    // The answer goes to the list this call created. If another InitThreadData replaces
    // threadModel during the wait, this late answer fills its own list and not the newer one.
    const auto list = threadModel;
    const auto modelAlive = alive;
    Engine::Task<RpcResult<pb::FetchPostCommentResponse>> sending = client->CommentService().FetchPostCommentAsync(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::None, ct));
    auto result = co_await sending;
    // The model flag is tested before anything else. A cancelled token drops the answer even when
    // it arrived in full, and the list then stays empty with no cursor.
    if (!*modelAlive || ct.IsCancellationRequested() || result.HasError() || !result.Result) co_return;
    list->Init(std::move(targetId), TakeComments(*result.Result), postInfo.get());
    list->SetLastId(result.Result->last_id());
    StopWhenFull(*list, "The thread list");
}

Engine::Task<void> Model::MoreLoadThreadData(Engine::CancellationToken ct) {
    if (isMoreLoadingThread || !threadModel || !threadModel->HasNext()) co_return;
    // The list can have filled up since its last page, as a posted comment adds rows too. The
    // cursor is then cleared here, and the next test leaves before a loading row is shown or a
    // request is sent.
    StopWhenFull(*threadModel, "The thread list");
    if (!threadModel->HasNext()) co_return;
    // Set before the first wait, so a second call made while this page is loading returns at the
    // guard above.
    isMoreLoadingThread = true;
    threadModel->AddLoading();
    const auto modelAlive = alive;
    PageEnd end(modelAlive, [this] {
        // The flag falls before the loading row goes, so code that runs on the row's removal
        // already sees the load as finished.
        isMoreLoadingThread = false;
        if (threadModel) threadModel->RemoveLoading();
    });
    pb::FetchPostCommentRequest request;
    request.set_sort_type(sortType);
    request.set_limit(ThreadFetchLimit);
    request.set_last_id(threadModel->LastId());
    *request.mutable_target_id() = MakeTarget(targetType, threadModel->TargetId());
    const auto client = Client();
    if (!client) co_return;
    Engine::Task<RpcResult<pb::FetchPostCommentResponse>> sending = client->CommentService().FetchPostCommentAsync(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::None, ct));
    auto result = co_await sending;
    if (!*modelAlive || ct.IsCancellationRequested() || result.HasError() || !result.Result) co_return;
    // The thread list may have been replaced meanwhile: the page goes to the current one, held
    // here in case a handler of its rows ends the model.
    const auto list = threadModel;
    auto& response = *result.Result;
    // The server no longer finds what the page was asked for, so the cursor is cleared and the
    // same request is not repeated. The rows already loaded stay.
    if (response.result() == pb::FetchPostCommentResponse::NOT_FOUND) {
        list->SetLastId({});
        co_return;
    }
    list->SetLastId(response.last_id());
    for (auto& comment : TakeComments(response)) list->AddComment(std::move(comment));
    StopWhenFull(*list, "The thread list");
}

bool Model::CanMoreLoadThread() const { return !isMoreLoadingThread && threadModel && threadModel->HasNext(); }

const RowCollection& Model::ThreadDisplayCollection() const {
    return threadModel ? threadModel->ListData() : emptyThreadRows;
}

// Reply lists.

Engine::Task<std::shared_ptr<ViewModel::CommentReplyModel>> Model::LoadReply(TargetCase targetType, std::string targetId,
                                                                           std::string targetCommentId,
                                                                           Engine::CancellationToken ct) {
    // A known reply list is reused only if the thread list still holds the comment, because its
    // top row is rebuilt from that record. Otherwise the list is fetched again and replaces the
    // stored one.
    if (const auto existing = replyModels.find(targetCommentId); existing != replyModels.end() && threadModel) {
        if (auto record = threadModel->GetComment(targetCommentId)) {
            existing->second.model->UpdateTargetComment(std::move(record));
            co_return existing->second.model;
        }
    }
    pb::FetchThreadCommentRequest request;
    request.set_target_comment_id(targetCommentId);
    request.set_limit(ReplyFetchLimit);
    *request.mutable_target_id() = MakeTarget(targetType, targetId);
    const auto client = Client();
    if (!client) co_return nullptr;
    const auto modelAlive = alive;
    Engine::Task<RpcResult<pb::FetchThreadCommentResponse>> sending = client->CommentService().FetchThreadCommentAsync(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::None, ct));
    auto result = co_await sending;
    // A reply list needs its top comment, so an answer without one counts as a failure. Nothing is
    // stored then, and the next call sends a new request.
    if (!*modelAlive || ct.IsCancellationRequested() || result.HasError() || !result.Result ||
        !result.Result->has_target_comment())
        co_return nullptr;
    auto& response = *result.Result;
    auto replyModel = std::make_shared<ViewModel::CommentReplyModel>(bannedGiphyMaster);
    // The thread list's record is preferred to the one in the answer, so that both lists share it
    // and a vote or a new reply changes one count. The server's copy is used only when the thread
    // list does not hold the comment.
    CommentRecord top = threadModel ? threadModel->GetComment(targetCommentId) : nullptr;
    if (!top) top = std::make_shared<pb::Comment>(std::move(*response.mutable_target_comment()));
    replyModel->Init(std::move(top), TakeComments(response));
    replyModel->SetLastId(response.last_id());
    StopWhenFull(*replyModel, "A reply list");
    // The kind and id are stored with the list because later pages must ask for the same target,
    // whatever targetType holds by then. An older list for this comment leaves the map but lives
    // on for those who still hold it.
    replyModels[targetCommentId] = ReplyList{replyModel, targetType, std::move(targetId)};
    co_return replyModel;
}

// One loading flag serves all reply lists, so while one of them loads a page this is false for the
// others as well.
bool Model::CanMoreLoadReply(const std::string& targetCommentId) const {
    const auto found = replyModels.find(targetCommentId);
    return found != replyModels.end() && !isMoreLoadingReply && found->second.model->HasNext();
}

Engine::Task<void> Model::MoreLoadReply(std::string targetCommentId, Engine::CancellationToken ct) {
    const auto found = replyModels.find(targetCommentId);
    if (found == replyModels.end() || isMoreLoadingReply) co_return;
    // Without a cursor the request would fetch the first page again.
    const auto list = found->second.model;
    StopWhenFull(*list, "A reply list");
    if (!list->HasNext()) co_return;
    // Kind and id are copied out before the wait, since Clear or a new LoadReply can remove or
    // overwrite the map entry meanwhile. The list is held by its own pointer for the same reason,
    // and the page goes to it.
    const auto kind = found->second.targetType;
    const auto targetId = found->second.targetId;
    isMoreLoadingReply = true;
    list->AddLoading();
    const auto modelAlive = alive;
    PageEnd end(modelAlive, [this, list] {
        isMoreLoadingReply = false;
        list->RemoveLoading();
    });
    pb::FetchThreadCommentRequest request;
    request.set_target_comment_id(targetCommentId);
    request.set_limit(ReplyFetchLimit);
    request.set_last_id(list->LastId());
    *request.mutable_target_id() = MakeTarget(kind, targetId);
    const auto client = Client();
    if (!client) co_return;
    Engine::Task<RpcResult<pb::FetchThreadCommentResponse>> sending = client->CommentService().FetchThreadCommentAsync(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::None, ct));
    auto result = co_await sending;
    if (!*modelAlive || ct.IsCancellationRequested() || result.HasError() || !result.Result) co_return;
    auto& response = *result.Result;
    if (response.result() == pb::FetchThreadCommentResponse::NOT_FOUND) {
        list->SetLastId({});
        co_return;
    }
    list->SetLastId(response.last_id());
    // These replies already existed on the server, so the top comment's reply count stays as it
    // is. Only a reply the user just posted raises it.
    for (auto& reply : TakeComments(response)) list->AddReply(std::move(reply), false);
    StopWhenFull(*list, "A reply list");
}

RowCollection Model::GetThreadReplyCollection(const std::string& targetCommentId) const {
    const auto found = replyModels.find(targetCommentId);
    return found != replyModels.end() ? found->second.model->ListData() : RowCollection();
}

std::shared_ptr<ViewModel::CommentReplyModel> Model::ReplyModel(const std::string& targetCommentId) const {
    const auto found = replyModels.find(targetCommentId);
    return found != replyModels.end() ? found->second.model : nullptr;
}

// Posting.

Engine::Task<pb::PostCommentResponse::ResultType> Model::PostComment(std::string targetId, PostType postType,
                                                                     std::string content, std::string targetCommentId,
                                                                     Engine::CancellationToken ct) {
    // The caller gives the target's id, but its kind comes from targetType, so a load or
    // SetTargetType must have set the kind before.
    pb::PostCommentRequest request;
    request.set_target_comment_id(targetCommentId);
    if (postType == PostType::Gif)
        request.set_giphy_url(std::move(content));
    else
        request.set_comment(std::move(content));
    *request.mutable_target_id() = MakeTarget(targetType, targetId);
    const auto client = Client();
    if (!client) co_return pb::PostCommentResponse::NONE;
    const auto modelAlive = alive;
    Engine::Task<RpcResult<pb::PostCommentResponse>> sending = client->CommentService().PostCommentAsync(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::Default, ct));
    auto result = co_await sending;
    // NONE does not prove that the server refused the comment: a token cancelled during the wait
    // gives it too, even if the answer was a success.
    if (!*modelAlive || ct.IsCancellationRequested() || result.HasError() || !result.Result)
        co_return pb::PostCommentResponse::NONE;
    auto& response = *result.Result;
    if (response.result() != pb::PostCommentResponse::SUCCESS) co_return response.result();
    // A success without a comment in the answer is still reported as a success, but no list
    // changes.
    if (response.has_comment()) {
        auto posted = std::make_shared<pb::Comment>(std::move(*response.mutable_comment()));
        if (targetCommentId.empty()) {
            // A reply to a comment whose reply list was never loaded takes the other branch and
            // finds no entry: it is stored on the server and shows once that list is fetched.
            if (threadModel) threadModel->InsertComment(std::move(posted));
        } else if (const auto found = replyModels.find(targetCommentId); found != replyModels.end()) {
            // With pages still to come, the reply arrives with the last one.
            if (!found->second.model->HasNext()) found->second.model->AddReply(std::move(posted), true);
        }
    }
    co_return pb::PostCommentResponse::SUCCESS;
}

// Votes and deletion.

Engine::Task<void> Model::SendGood(std::string commentId, bool isAdd, LikeFailed addFailedAction,
                                   UnlikeFailed removeFailedAction) {
    // The lists are collected before the request and held until the answer, so the vote reaches
    // those that held the comment when the user voted. When none does, neither the request nor a
    // failure action runs.
    const auto lists = GetCommentEvaluable(commentId);
    if (lists.empty()) co_return;
    const auto client = Client();
    const auto modelAlive = alive;
    if (isAdd) {
        pb::LikeToCommentRequest request;
        request.set_comment_id(commentId);
        Engine::Task<bool> sending = SendVote<pb::LikeToCommentResponse>(
            client, std::move(request), &Brivel::Net::CommentServiceRpcClient::LikeToCommentAsync, std::move(addFailedAction), modelAlive);
        // False covers a refusal, a failed call and a model that is gone. The lists change only
        // after the server has accepted, so there is nothing to roll back.
        if (!co_await sending) co_return;
        ApplyVote(lists, commentId, [&](ICommentEvaluable& list, bool changeRecord) { list.AddGoodComment(commentId, changeRecord); });
    } else {
        pb::UnlikeToCommentRequest request;
        request.set_comment_id(commentId);
        Engine::Task<bool> sending = SendVote<pb::UnlikeToCommentResponse>(
            client, std::move(request), &Brivel::Net::CommentServiceRpcClient::UnlikeToCommentAsync, std::move(removeFailedAction),
            modelAlive);
        if (!co_await sending) co_return;
        ApplyVote(lists, commentId, [&](ICommentEvaluable& list, bool changeRecord) { list.RevokeGoodComment(commentId, changeRecord); });
    }
}

// Works like SendGood, with the dislike requests and the bad vote: lists first, then the call,
// then the rows.
Engine::Task<void> Model::SendBad(std::string commentId, bool isAdd, DislikeFailed addFailedAction,
                                  UnDislikeFailed removeFailedAction) {
    const auto lists = GetCommentEvaluable(commentId);
    if (lists.empty()) co_return;
    const auto client = Client();
    const auto modelAlive = alive;
    if (isAdd) {
        pb::DislikeToCommentRequest request;
        request.set_comment_id(commentId);
        Engine::Task<bool> sending = SendVote<pb::DislikeToCommentResponse>(
            client, std::move(request), &Brivel::Net::CommentServiceRpcClient::DislikeToCommentAsync, std::move(addFailedAction),
            modelAlive);
        if (!co_await sending) co_return;
        ApplyVote(lists, commentId, [&](ICommentEvaluable& list, bool changeRecord) { list.AddBadComment(commentId, changeRecord); });
    } else {
        pb::UnDislikeToCommentRequest request;
        request.set_comment_id(commentId);
        Engine::Task<bool> sending = SendVote<pb::UnDislikeToCommentResponse>(
            client, std::move(request), &Brivel::Net::CommentServiceRpcClient::UnDislikeToCommentAsync, std::move(removeFailedAction),
            modelAlive);
        if (!co_await sending) co_return;
        ApplyVote(lists, commentId, [&](ICommentEvaluable& list, bool changeRecord) { list.RevokeBadComment(commentId, changeRecord); });
    }
}

Engine::Task<bool> Model::DeleteComment(std::string commentId) {
    const auto lists = GetCommentDeletable(commentId);
    if (lists.empty()) co_return false;
    const auto client = Client();
    if (!client) co_return false;
    const auto modelAlive = alive;
    pb::DeleteCommentRequest request;
    request.set_comment_id(commentId);
    Engine::Task<RpcResult<pb::DeleteCommentResponse>> sending = client->CommentService().DeleteCommentAsync(std::move(request));
    auto result = co_await sending;
    if (!*modelAlive || result.HasError() || !result.Result ||
        result.Result->result() != pb::DeleteCommentResponse::SUCCESS)
        co_return false;
    // No changeRecord is needed here as it is for votes: a vote adds to a count, while marking a
    // shared record as deleted a second time leaves it just as deleted.
    for (const auto& list : lists) list->DeleteComment(commentId);
    co_return true;
}

// Lookups.

CommentRecord Model::FindComment(const std::string& commentId) const {
    if (threadModel)
        if (auto record = threadModel->GetComment(commentId)) return record;
    // The map is sorted by comment id, so the first match is in the list with the smallest id, not
    // in the one opened first.
    for (const auto& [id, replies] : replyModels)
        if (auto record = replies.model->GetComment(commentId)) return record;
    return nullptr;
}

// Gives at most two lists, as the search stops at the first reply list that matches. A top-level
// comment whose replies were opened is in both: in the thread list and on top of its own reply
// list. The pointers convert to the interface asked for and keep the lists alive while a request
// waits.
template <class List>
std::vector<std::shared_ptr<List>> Model::ListsHolding(const std::string& commentId) const {
    std::vector<std::shared_ptr<List>> lists;
    if (threadModel && threadModel->GetComment(commentId)) lists.push_back(threadModel);
    for (const auto& [id, replies] : replyModels) {
        if (replies.model->GetComment(commentId)) {
            lists.push_back(replies.model);
            break;
        }
    }
    return lists;
}

std::vector<std::shared_ptr<ICommentEvaluable>> Model::GetCommentEvaluable(const std::string& commentId) const {
    return ListsHolding<ICommentEvaluable>(commentId);
}

std::vector<std::shared_ptr<ICommentDeletable>> Model::GetCommentDeletable(const std::string& commentId) const {
    return ListsHolding<ICommentDeletable>(commentId);
}

void Model::UpdateCommentCount(const std::string& commentId) {
    if (threadModel) threadModel->UpdateCommentCount(commentId);
}

// Goes through every reply list, unlike ListsHolding, because one user can have written under many
// comments. The lists themselves stay in the map.
void Model::RemoveUserComment(const std::string& userMid) {
    if (threadModel) threadModel->RemoveCommentsByUserMid(userMid);
    for (const auto& [id, replies] : replyModels) replies.model->RemoveCommentsByUserMid(userMid);
}

void Model::Clear() {
    targetType = pb::CommentTargetId::TARGET_NOT_SET;
    isMoreLoadingThread = false;
    isMoreLoadingReply = false;
    // The thread list is disposed but stays assigned until InitThreadData puts a new one in its
    // place, so the reference handed out by ThreadDisplayCollection does not dangle after a Clear
    // alone.
    if (threadModel) threadModel->Dispose();
    // The reply lists are disposed before the map lets go of them, since callers of LoadReply may
    // still hold a pointer that keeps a list alive.
    for (const auto& [id, replies] : replyModels) replies.model->Dispose();
    replyModels.clear();
}

}  // namespace Tamsine::Comment
