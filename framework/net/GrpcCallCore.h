#pragma once

// The untyped cores of gRPC calls. gRPC completes calls on its own threads; there only the
// transport side runs, copying what the call left and posting it to the main thread, where the
// call's tasks complete. Everything here but the transports is main-thread only.

#include <memory>
#include <optional>
#include <string>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/net/CallOptions.h"
#include "framework/net/Metadata.h"
#include "framework/net/RpcException.h"

namespace google::protobuf {
class Message;
}
namespace grpc {
class Channel;
}

namespace Brivel::Net::Detail {

class UnaryTransport;
class StreamTransport;

// How a call ended, as far as the main thread knows.
struct CallEnd {
    enum class Kind { Succeeded, Failed, Cancelled };
    Kind kind = Kind::Succeeded;
    Net::Status status;
    Metadata trailers;
};

class UnaryCallCore : public std::enable_shared_from_this<UnaryCallCore> {
public:
    // Starts the call at once. Throws ArgumentException for metadata gRPC would refuse. A token
    // already cancelled starts nothing: the call has ended cancelled.
    static std::shared_ptr<UnaryCallCore> Start(const std::shared_ptr<grpc::Channel>& channel, const std::string& path,
                                                const CallOptions& options,
                                                const google::protobuf::Message& request,
                                                const google::protobuf::Message& responsePrototype);
    UnaryCallCore();
    ~UnaryCallCore();
    UnaryCallCore(const UnaryCallCore&) = delete;
    UnaryCallCore& operator=(const UnaryCallCore&) = delete;

    // Fail with RpcException; end Canceled (OperationCanceledException) when our token fired or
    // the call was disposed.
    Engine::Task<std::shared_ptr<google::protobuf::Message>> ResponseAsync();
    Engine::Task<Metadata> ResponseHeadersAsync();
    bool HasEnded() const { return end_.has_value(); }
    // InvalidOperationException while the call runs.
    Net::Status GetStatus() const;
    Metadata GetTrailers() const;
    // Cancels a call still running; it then ends cancelled.
    void Dispose();

    // From the transport, on the main thread.
    void Finish(CallEnd end, Metadata headers, std::shared_ptr<google::protobuf::Message> response);

private:
    void CancelByCaller();
    void Deliver();

    std::shared_ptr<UnaryTransport> transport_;
    Engine::CancellationTokenRegistration registration_;
    std::optional<CallEnd> end_;
    Metadata headers_;
    std::shared_ptr<google::protobuf::Message> response_;
    std::optional<Engine::TaskCompletionSource<std::shared_ptr<google::protobuf::Message>>> responseWaiter_;
    std::optional<Engine::TaskCompletionSource<Metadata>> headersWaiter_;
};

class StreamCallCore : public std::enable_shared_from_this<StreamCallCore> {
public:
    // A server-streaming call when `request` is given (sent as the one and last message),
    // otherwise a duplex one. Starts at once; see UnaryCallCore::Start.
    static std::shared_ptr<StreamCallCore> Start(const std::shared_ptr<grpc::Channel>& channel, const std::string& path,
                                                 const CallOptions& options, const google::protobuf::Message* request,
                                                 const google::protobuf::Message& responsePrototype);
    StreamCallCore();
    ~StreamCallCore();
    StreamCallCore(const StreamCallCore&) = delete;
    StreamCallCore& operator=(const StreamCallCore&) = delete;

    // True with the next message in Current(), false at the end of a stream that ended well;
    // RpcException for a failed call, Canceled for one we cancelled. One read at a time
    // (InvalidOperationException otherwise).
    Engine::Task<bool> MoveNext();
    const std::shared_ptr<google::protobuf::Message>& Current() const { return current_; }

    // One write at a time, none after CompleteAsync (InvalidOperationException).
    Engine::Task<void> WriteAsync(const google::protobuf::Message& message);
    Engine::Task<void> CompleteAsync();

    Engine::Task<Metadata> ResponseHeadersAsync();
    bool HasEnded() const { return end_.has_value(); }
    Net::Status GetStatus() const;
    Metadata GetTrailers() const;
    void Dispose();

    // From the transport, on the main thread.
    void HeadersArrived(std::optional<Metadata> headers);
    void MessageArrived(std::shared_ptr<google::protobuf::Message> message);
    void ReadsEnded();
    void WriteDone(bool ok);
    void WritesDoneDone(bool ok);
    void Finish(CallEnd end);

private:
    void CancelByCaller();
    void ReleaseHold();
    std::exception_ptr EndError() const;
    void FailPending();

    std::shared_ptr<StreamTransport> transport_;
    const google::protobuf::Message* responsePrototype_ = nullptr;
    Engine::CancellationTokenRegistration registration_;
    std::optional<CallEnd> end_;
    std::optional<Metadata> headers_;
    std::shared_ptr<google::protobuf::Message> current_;
    bool serverStreaming_ = false;
    bool readsEnded_ = false;
    bool writesCompleted_ = false;
    bool holdReleased_ = false;
    std::optional<Engine::TaskCompletionSource<bool>> readWaiter_;
    std::optional<Engine::TaskCompletionSource<void>> writeWaiter_;
    std::optional<Engine::TaskCompletionSource<void>> writesDoneWaiter_;
    std::optional<Engine::TaskCompletionSource<Metadata>> headersWaiter_;
};

}  // namespace Brivel::Net::Detail
