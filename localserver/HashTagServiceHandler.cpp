/*
 * Answers hashtag searches, the tag picker and deletions from a caller's history. Tag data comes
 * from the feed store, while the hashtag store supplies the delays, keyword verdicts and each
 * caller's picker ids. Each call authenticates first; the two reading calls then wait in HoldBack
 * before they look at any tags, and the token's subject selects whose history is read or changed.
 */
#include "localserver/HashTagServiceHandler.h"

#include "localserver/FeedStore.h"
#include "localserver/HashTagStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/ServerClock.h"

namespace LocalServer {
namespace {

// The entry's post ids have no part in the reply and are left out here.
void CopyOfHashTags(const HashTagEntry& entry, pb::HashTag* tag) {
    tag->set_tag_id(entry.id);
    tag->set_tag(entry.tag);
    tag->set_count(entry.count);
}

// Returns a pointer into the given vector, valid only while that vector lives unchanged. The first
// entry wins if an id occurs twice; null means the id is unknown.
const HashTagEntry* FindOfHashTags(const std::vector<HashTagEntry>& tags, std::int64_t id) {
    for (const auto& tag : tags)
        if (tag.id == id) return &tag;
    return nullptr;
}

}  // namespace

grpc::Status HashTagServiceHandler::HoldBack(grpc::ServerContext& context, const std::string& keyword) {
    const auto delay = context_.hashTags->DelayOf(keyword);
    if (delay <= 0) return grpc::Status::OK;
    // The wait gets a callback that reads this call's cancellation state, so a caller who gives up
    // can end it before the delay is over.
    switch (context_.hashTags->WaitOnClock(context_.clock, delay, [&context] { return context.IsCancelled(); })) {
        case HashTagStore::WaitEnd::Reached: return grpc::Status::OK;
        case HashTagStore::WaitEnd::Cancelled: return {grpc::StatusCode::CANCELLED, "the caller gave up"};
        case HashTagStore::WaitEnd::Stopping: break;
    }
    return {grpc::StatusCode::UNAVAILABLE, "the local server is stopping"};
}

grpc::Status HashTagServiceHandler::SearchHashTag(grpc::ServerContext* context, const pb::SearchHashTagRequest* request,
                                                  pb::SearchHashTagResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    // The answer is made when the delay is over, from the tags as they stand then.
    if (auto held = HoldBack(*context, request->tag()); !held.ok()) return held;
    const auto verdict = context_.hashTags->Check(request->tag());
    // The verdict is cast by number, so the store's enum and the proto's result type must keep the
    // same values. A refused keyword is still an OK call, with the reason in the result and no
    // tags.
    response->set_result(static_cast<pb::SearchHashTagResponse::ResultType>(verdict));
    if (verdict != HashTagStore::Verdict::Success) return grpc::Status::OK;
    for (const auto& entry : HashTagStore::Matching(context_.feeds->HashTags(), request->tag()))
        CopyOfHashTags(entry, response->add_tag_list());
    return grpc::Status::OK;
}

grpc::Status HashTagServiceHandler::GetHashTagInfo(grpc::ServerContext* context, const google::protobuf::Empty*,
                                                   pb::GetHashTagInfoResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (auto held = HoldBack(*context, ""); !held.ok()) return held;
    // A local copy keeps the pointers from FindOfHashTags valid, and all three parts of the reply
    // draw on the same state of the tags.
    const auto tags = context_.feeds->HashTags();
    const auto picker = context_.hashTags->Picker(auth.token->subject);
    // The picker holds only ids. One that the feed store no longer lists is skipped, and the order
    // of the others is kept.
    for (auto id : picker.history)
        if (const auto* tag = FindOfHashTags(tags, id)) CopyOfHashTags(*tag, response->add_history_tag_list());
    for (auto id : picker.recommend)
        if (const auto* tag = FindOfHashTags(tags, id)) CopyOfHashTags(*tag, response->add_recommend_tag_list());
    if (picker.campaign)
        if (const auto* tag = FindOfHashTags(tags, *picker.campaign)) CopyOfHashTags(*tag, response->mutable_campaign_tag());
    return grpc::Status::OK;
}

grpc::Status HashTagServiceHandler::DeleteHashTagHistory(grpc::ServerContext* context,
                                                         const pb::DeleteHashTagHistoryRequest* request,
                                                         pb::DeleteHashTagHistoryResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    // When the script answers instead, the call ends before the history is touched.
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const bool removed = context_.hashTags->DeleteHistory(auth.token->subject, request->tag_id());
    response->set_result(removed ? pb::DeleteHashTagHistoryResponse::SUCCESS : pb::DeleteHashTagHistoryResponse::FAILED);
    return grpc::Status::OK;
}

}  // namespace LocalServer
