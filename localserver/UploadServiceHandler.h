#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "localserver/ServiceContext.h"
#include "proto/upload.grpc.pb.h"

namespace LocalServer {

// How the next answer of the upload service differs from the normal one, for tests of clients
// that must cope with a server's odd answers.
struct UploadAnswerEdit {
    int missingSlots = 0;            // this many slots left off the end of a list
    int extraSlots = 0;              // this many more slots of the last type asked for
    bool emptyPresignedUrl = false;  // every slot without its presigned address
};

// The queue of answer edits; each upload call takes the oldest. Thread-safe.
class UploadSlotScript {
public:
    void EditNextAnswer(UploadAnswerEdit edit);
    std::optional<UploadAnswerEdit> TakeNext();
    // Told of every slot handed out: its number k and upload kind. Called on the serving threads;
    // install before the server starts.
    using IssueLog = std::function<void(long long slot, pb::UploadType type)>;
    void SetIssueLog(IssueLog log) { issueLog_ = std::move(log); }
    const IssueLog& issueLog() const { return issueLog_; }

private:
    std::mutex mutex_;
    std::deque<UploadAnswerEdit> edits_;
    IssueLog issueLog_;
};

// pb.UploadService: hands out upload slots in request order, numbered from 0 across all three
// calls. Slot k has the presigned address BASE/put/k and the display address BASE/file/k, where
// BASE is the context's upload base (the HTTP side's address unless the server was told another).
// Every call needs a valid access token; the display addresses handed out are noted as the
// caller's, for its avatar thumbnails. The context's upload script may change an answer.
class UploadServiceHandler final : public pb::UploadService::Service {
public:
    explicit UploadServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status GetPresignedURL(grpc::ServerContext* context, const pb::GetPresignedURLRequest* request,
                                 pb::GetPresignedURLResponse* response) override;
    grpc::Status GetPresignedURLList(grpc::ServerContext* context, const pb::GetPresignedURLListRequest* request,
                                     pb::GetPresignedURLListResponse* response) override;
    grpc::Status GetMultipleUploadTypePresignedURLList(
        grpc::ServerContext* context, const pb::GetMultipleUploadTypePresignedURLListRequest* request,
        pb::GetMultipleUploadTypePresignedURLListResponse* response) override;

    // Asking for more slots than this in one call is refused.
    static constexpr int MaxSlotsPerCall = 1000;

private:
    void Fill(pb::PresignedURL& slot, pb::UploadType type);
    // Hands out the slots asked for, as the next edit (if any) says.
    void FillList(google::protobuf::RepeatedPtrField<pb::PresignedURL>& slots,
                  const std::vector<std::pair<pb::UploadType, int>>& wanted);

    ServiceContext& context_;
    std::atomic<long long> next_{0};
};

}  // namespace LocalServer
