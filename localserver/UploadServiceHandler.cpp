/*
 * Answers requests for upload slots by building numbered addresses from one shared counter. Each
 * call authenticates, checks any counts, lets a scripted reply take over, and only then has
 * FillList make the slots, bent by the oldest queued edit. The display addresses that remain in
 * the answer are then recorded for the caller. Refused and scripted calls use up neither slot
 * numbers nor edits.
 */
#include "localserver/UploadServiceHandler.h"

#include "localserver/AccountStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"

namespace LocalServer {

void UploadSlotScript::EditNextAnswer(UploadAnswerEdit edit) {
    std::lock_guard lock(mutex_);
    edits_.push_back(edit);
}

// Removes the edit it returns, so each one shapes a single answer.
std::optional<UploadAnswerEdit> UploadSlotScript::TakeNext() {
    std::lock_guard lock(mutex_);
    if (edits_.empty()) return std::nullopt;
    auto edit = edits_.front();
    edits_.pop_front();
    return edit;
}

// Extra slots are added before missing ones are removed. Asking for 3 with extraSlots 2 and
// missingSlots 1 makes five and leaves four. The dropped slot's number stays used, so the next
// call starts after it.
void UploadServiceHandler::FillList(google::protobuf::RepeatedPtrField<pb::PresignedURL>& slots,
                                    const std::vector<std::pair<pb::UploadType, int>>& wanted) {
    // The edit is taken even when no slots are wanted, so a call for zero slots still uses it up.
    const auto edit =
        (context_.uploadSlots ? context_.uploadSlots->TakeNext() : std::nullopt).value_or(UploadAnswerEdit{});
    for (const auto& [type, count] : wanted)
        for (int i = 0; i < count; ++i) Fill(*slots.Add(), type);
    // back() needs a non-empty list. The last type counts even if its own count is 0.
    if (!wanted.empty())
        for (int i = 0; i < edit.extraSlots; ++i) Fill(*slots.Add(), wanted.back().first);
    for (int i = 0; i < edit.missingSlots && !slots.empty(); ++i) slots.RemoveLast();
    if (edit.emptyPresignedUrl)
        for (auto& slot : slots) slot.clear_presigned_url();
}

void UploadServiceHandler::Fill(pb::PresignedURL& slot, pb::UploadType type) {
    // The atomic step gives concurrent calls distinct numbers, though the numbers within one list
    // may then have gaps.
    const long long slotNumber = next_.fetch_add(1);
    // Logged as the slot is made, so slots that FillList later drops are reported too.
    if (context_.uploadSlots && context_.uploadSlots->issueLog()) context_.uploadSlots->issueLog()(slotNumber, type);
    const auto k = std::to_string(slotNumber);
    const auto& base = context_.uploadBase;
    slot.set_presigned_url(base + "/put/" + k);
    slot.set_display_url(base + "/file/" + k);
    slot.set_upload_type(type);
}

grpc::Status UploadServiceHandler::GetPresignedURL(grpc::ServerContext* context,
                                                   const pb::GetPresignedURLRequest* request,
                                                   pb::GetPresignedURLResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    google::protobuf::RepeatedPtrField<pb::PresignedURL> slots;
    FillList(slots, {{request->upload_type(), 1}});
    // An edit with missingSlots can remove the only slot; the call then succeeds with an empty
    // response and records nothing.
    if (slots.empty()) return grpc::Status::OK;
    context_.accounts.RecordIssuedUrl(auth.token->subject, slots[0].display_url());
    response->set_presigned_url(slots[0].presigned_url());
    response->set_display_url(slots[0].display_url());
    return grpc::Status::OK;
}

grpc::Status UploadServiceHandler::GetPresignedURLList(grpc::ServerContext* context,
                                                       const pb::GetPresignedURLListRequest* request,
                                                       pb::GetPresignedURLListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    // Checked before the script, so a count out of range is refused even when a scripted reply is
    // queued. Zero is allowed and gives an empty list.
    if (request->count() < 0 || request->count() > MaxSlotsPerCall)
        return {grpc::StatusCode::INVALID_ARGUMENT, "count out of range"};
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    FillList(*response->mutable_presigned_url_list(), {{request->upload_type(), request->count()}});
    // Runs over the finished list, so extra slots are recorded and dropped ones are not.
    for (const auto& slot : response->presigned_url_list()) context_.accounts.RecordIssuedUrl(auth.token->subject, slot.display_url());
    return grpc::Status::OK;
}

grpc::Status UploadServiceHandler::GetMultipleUploadTypePresignedURLList(
    grpc::ServerContext* context, const pb::GetMultipleUploadTypePresignedURLListRequest* request,
    pb::GetMultipleUploadTypePresignedURLListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    // Wider than the int counts, so two entries of 2000000000 add up to 4000000000 instead of
    // overflowing.
    long long total = 0;
    for (const auto& entry : request->presigned_url_request_list()) {
        // Each entry is checked alone, since counts of 1500 and -600 would otherwise total an
        // acceptable 900.
        if (entry.count() < 0) return {grpc::StatusCode::INVALID_ARGUMENT, "count out of range"};
        total += entry.count();
    }
    if (total > MaxSlotsPerCall) return {grpc::StatusCode::INVALID_ARGUMENT, "count out of range"};
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    std::vector<std::pair<pb::UploadType, int>> wanted;
    // Entries keep their order and repeated types are not merged, so the slots line up with the
    // request.
    for (const auto& entry : request->presigned_url_request_list()) wanted.emplace_back(entry.upload_type(), entry.count());
    FillList(*response->mutable_presigned_url_list(), wanted);
    for (const auto& slot : response->presigned_url_list()) context_.accounts.RecordIssuedUrl(auth.token->subject, slot.display_url());
    return grpc::Status::OK;
}

}  // namespace LocalServer
