#pragma once

#include <grpcpp/support/status_code_enum.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace google::protobuf {
class Message;
}
namespace grpc {
class ServerContextBase;
}
namespace grpc::experimental {
class ServerInterceptorFactoryInterface;
}

namespace LocalServer {

using MetadataEntries = std::vector<std::pair<std::string, std::string>>;

// What the server does with one call, in place of (or on top of) the service's own answer.
struct RpcOutcome {
    // OK keeps the service's own status; any other code replaces it, with `detail` as its text.
    grpc::StatusCode code = grpc::StatusCode::OK;
    std::string detail{};
    // Added to the response header and trailer. Keys in lower case.
    MetadataEntries initialMetadata{};
    MetadataEntries trailingMetadata{};
    // The answer waits until Release or the caller cancels. When the server stops meanwhile, the
    // call fails UNAVAILABLE instead.
    bool hold = false;
};

// One call as the server received it.
struct ReceivedCall {
    std::string method;  // "/pb.SandboxService/Echo"
    // As gRPC hands them to the server: ordered by key, entries of one key in the order sent.
    MetadataEntries metadata;
    // The first request message; null until one arrived.
    std::shared_ptr<const google::protobuf::Message> request;
};

// The local server's scripting interface, for tests and tools in the same process: per method
// path a queue of outcomes for the next calls, and a record of every call received. It applies
// to every method of every service, handled or not. Thread-safe: the server's threads use it
// while a test scripts it.
class RpcScript {
public:
    RpcScript();
    ~RpcScript();
    RpcScript(const RpcScript&) = delete;
    RpcScript& operator=(const RpcScript&) = delete;

    // The next call of `method` that has no outcome yet gets this one.
    void Enqueue(const std::string& method, RpcOutcome outcome);
    // Adds entries to the next normal answer of `method`: the next call whose outcome keeps status
    // OK, scripted or not (a handler's own failure, such as a refused token, uses them up too).
    // They come after the outcome's own; entries added before that call add up.
    void AddToNextAnswer(const std::string& method, MetadataEntries initialMetadata, MetadataEntries trailingMetadata);
    // Lets the oldest held call of `method` answer; when none is held yet, the next queued hold
    // of the method is lifted before it is reached. False when there is neither.
    bool Release(const std::string& method);
    std::size_t HeldCount(const std::string& method) const;
    std::size_t HeldCount() const;

    std::vector<ReceivedCall> Calls() const;
    std::vector<ReceivedCall> CallsOf(const std::string& method) const;
    std::size_t CallCount() const;

    // Whether the call's answer is a scripted failure that replaces the handler's own: a handler
    // whose work has effects skips it then. For handlers, during their call.
    bool AnswersInstead(const grpc::ServerContextBase& context) const;

    // A result number the next handled call under `key` answers in its response's `result`, in
    // place of its own; handlers that honour it name their keys (a method path, or a group of
    // methods). Any number, the schema's or not. Queued per key.
    void ForceNextResult(const std::string& key, int result);
    // For handlers: the oldest forced result of `key`, taken.
    std::optional<int> TakeForcedResult(const std::string& key);
    // A whole response the next handled call under `key` answers in place of its own, for replies
    // the server would never make itself; handlers that honour it name their keys. Queued per key.
    void ForceNextReply(const std::string& key, std::shared_ptr<const google::protobuf::Message> reply);
    // For handlers: the oldest forced reply of `key`, taken; null when none is queued.
    std::shared_ptr<const google::protobuf::Message> TakeForcedReply(const std::string& key);

    // Forgets the queued outcomes, forced results and replies, the entries for next answers and the record;
    // held calls answer.
    void Reset();
    // Held calls answer and no later call is held, until AllowHolding: the server is stopping.
    void StopHolding();
    void AllowHolding();

    // Told of every call the server answered: its method path and final status. Called on the
    // serving threads, several at once. Install before the server starts.
    using CallLog = std::function<void(const std::string& method, grpc::StatusCode code)>;
    void SetCallLog(CallLog log);
    const CallLog& callLog() const { return callLog_; }

    // Entries added to the trailer of every unary answer, asked for at each answer. Called on the
    // serving threads. Install before the server starts.
    using AnswerTrailer = std::function<MetadataEntries()>;
    void SetUnaryTrailer(AnswerTrailer trailer) { unaryTrailer_ = std::move(trailer); }
    const AnswerTrailer& unaryTrailer() const { return unaryTrailer_; }

    // The interceptor factory the server is built with.
    std::unique_ptr<grpc::experimental::ServerInterceptorFactoryInterface> CreateInterceptorFactory();

    // For the interceptor.
    struct Hold {
        std::string method;
        bool released = false;
        bool stopping = false;
    };
    struct Received {
        std::size_t index;
        std::uint64_t generation;  // of the record, which Reset renews
        RpcOutcome outcome;
        bool scripted = false;
        // Set for a held outcome: releasable from here on, though it counts as held only once
        // the call starts to answer.
        std::shared_ptr<Hold> hold;
    };
    Received Receive(const std::string& method, MetadataEntries metadata);
    void RecordRequest(const Received& received, std::shared_ptr<const google::protobuf::Message> request);
    void MarkAnsweredInstead(const grpc::ServerContextBase* context, bool instead);
    enum class HoldEnd { Released, Cancelled, Stopping };
    // Blocks until the hold is released, the server stops holding, or `cancelled` says so.
    template <class Cancelled>
    HoldEnd Wait(const std::shared_ptr<Hold>& hold, Cancelled cancelled);
    void DropHold(const std::shared_ptr<Hold>& hold);

private:
    void BeginHold(const std::shared_ptr<Hold>& hold);
    HoldEnd EndHold(const std::shared_ptr<Hold>& hold, bool cancelled);
    bool WaitStep(const std::shared_ptr<Hold>& hold);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::deque<RpcOutcome>> outcomes_;
    std::map<std::string, std::pair<MetadataEntries, MetadataEntries>> nextAnswerMetadata_;
    std::vector<std::shared_ptr<Hold>> held_;
    std::vector<std::shared_ptr<Hold>> taken_;  // held outcomes whose call has not answered yet
    std::vector<ReceivedCall> calls_;
    std::map<std::string, std::deque<int>> forcedResults_;
    std::map<std::string, std::deque<std::shared_ptr<const google::protobuf::Message>>> forcedReplies_;
    std::vector<const grpc::ServerContextBase*> answeredInstead_;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    CallLog callLog_;
    AnswerTrailer unaryTrailer_;
};

template <class Cancelled>
RpcScript::HoldEnd RpcScript::Wait(const std::shared_ptr<Hold>& hold, Cancelled cancelled) {
    BeginHold(hold);
    // The caller's cancellation is only seen by asking gRPC, so the wait looks now and then.
    bool wasCancelled = false;
    while (WaitStep(hold)) {
        if (cancelled()) {
            wasCancelled = true;
            break;
        }
    }
    return EndHold(hold, wasCancelled);
}

}  // namespace LocalServer
