#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "localserver/ServiceContext.h"
#include "proto/activity_notify.grpc.pb.h"

namespace LocalServer {

// The open ConnectStream calls, which tests drive: what is sent goes to every stream open at that
// moment; ending or failing them answers each with that status. Thread-safe.
class NotifyStreamHub {
public:
    void SendKeepAlive();
    void SendSummary(const pb::NotifySummary& summary);
    // Any message, an empty one (no event) included.
    void Send(const pb::NotifyStream& message);
    // The open streams end well.
    void EndAll();
    // The open streams end with that status.
    void FailAll(grpc::StatusCode code, std::string detail);

    // Streams open now, and streams opened since the server started.
    std::size_t OpenCount() const;
    std::size_t OpenedCount() const;
    // Whether a stream is open whose caller sent this tag in its StreamTagKey metadata, so that a
    // test can tell its newest call from older ones the server has not yet seen go.
    bool IsOpenTagged(const std::string& tag) const;
    static constexpr const char* StreamTagKey = "x-test-stream-tag";

    // Ends every open stream and refuses new ones: the server is stopping.
    void Stop();
    // Streams may open again: the server starts.
    void Allow();
    // Serves one call until it ends; for the handler.
    grpc::Status Serve(grpc::ServerContext& context, grpc::ServerWriter<pb::NotifyStream>& writer);

private:
    struct Action {
        enum class Kind { Message, End } kind = Kind::Message;
        pb::NotifyStream message;
        grpc::Status status;
    };
    struct Stream {
        std::deque<Action> actions;
        std::string tag;
    };
    void Broadcast(const Action& action);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Stream>> open_;
    std::size_t opened_ = 0;
    bool stopping_ = false;
};

// pb.ActivityNotifyService, for a caller with a valid access token: ConnectStream stays open until
// the hub ends it, the caller goes away or the server stops; GetNotifyList pages the caller's
// activity list (ActivityStore), or answers a reply forced under GetNotifyListMethod.
class ActivityNotifyServiceHandler final : public pb::ActivityNotifyService::Service {
public:
    static constexpr const char* GetNotifyListMethod = "/pb.ActivityNotifyService/GetNotifyList";

    explicit ActivityNotifyServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status ConnectStream(grpc::ServerContext* context, const google::protobuf::Empty* request,
                               grpc::ServerWriter<pb::NotifyStream>* writer) override;
    grpc::Status GetNotifyList(grpc::ServerContext* context, const pb::GetNotifyListRequest* request,
                               pb::GetNotifyListResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
