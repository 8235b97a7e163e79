#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/IRequest.h"
#include "framework/net/Metadata.h"
#include "framework/net/RpcResult.h"

namespace google::protobuf {
class Message;
}

namespace Brivel {
class DecorationLogger;
}

namespace Brivel::Net {

class CallInvoker;

namespace Detail {

// Where the answer of one call goes: its caller's awaitable, typed by the response. Each call is
// answered once; the call decides which answer wins.
class UnaryAnswer {
public:
    virtual ~UnaryAnswer() = default;
    virtual void Succeed(std::shared_ptr<google::protobuf::Message> response, Metadata header, Metadata trailer) = 0;
    virtual void Fail(std::shared_ptr<const GrpcClientException> e) = 0;
    virtual void Fault(std::exception_ptr error) = 0;
};

template <class TResponse>
class TypedUnaryAnswer final : public UnaryAnswer {
public:
    Engine::Task<RpcResult<TResponse>> GetTask() const { return completion_.GetTask(); }

    // The call was started with TResponse's prototype, so the response is one.
    void Succeed(std::shared_ptr<google::protobuf::Message> response, Metadata header, Metadata trailer) override {
        completion_.TrySetResult(RpcResult<TResponse>(std::static_pointer_cast<TResponse>(std::move(response)),
                                                      std::move(header), std::move(trailer)));
    }
    void Fail(std::shared_ptr<const GrpcClientException> e) override {
        completion_.TrySetResult(RpcResult<TResponse>(std::move(e)));
    }
    void Fault(std::exception_ptr error) override { completion_.TrySetException(std::move(error)); }

private:
    Engine::TaskCompletionSource<RpcResult<TResponse>> completion_;
};

// One pending call of a registry: the message as the caller gave it, its options and its answer.
class PendingUnaryCall final : public IRequest {
public:
    // Null options become RequestArgs::Default().
    PendingUnaryCall(std::unique_ptr<const google::protobuf::Message> param, std::shared_ptr<const RequestArgs> args,
                     std::string rpcName, std::unique_ptr<UnaryAnswer> answer);
    ~PendingUnaryCall() override;

    const std::shared_ptr<const RequestArgs>& Args() const override { return args_; }
    const std::string& RpcName() const override { return rpcName_; }
    const google::protobuf::Message& Param() const { return *param_; }

    // True once the caller has its answer (or the call has ended without one).
    bool Answered() const { return answered_; }
    // Each answers a caller still waiting, who resumes inside; later answers are dropped.
    void Deliver(std::shared_ptr<google::protobuf::Message> response, Metadata header, Metadata trailer);
    void Answer(std::shared_ptr<const GrpcClientException> e);
    // Ends the call: a caller still waiting fails with InvalidOperationException, having no answer.
    void End();

private:
    bool TakeTurn();

    std::unique_ptr<const google::protobuf::Message> param_;
    std::shared_ptr<const RequestArgs> args_;
    std::string rpcName_;
    std::unique_ptr<UnaryAnswer> answer_;
    bool answered_ = false;
};

// What every registry does, whatever its messages.
class UnaryRegistry {
public:
    // The names are copied; the prototype must outlive the registry (a default instance does).
    UnaryRegistry(const std::shared_ptr<DecorationLogger>& logger, const char* rpcName,
                  const Engine::Rx::Subject<std::uint64_t>& registerId, const char* methodPath,
                  const google::protobuf::Message& responsePrototype);
    ~UnaryRegistry();
    UnaryRegistry(const UnaryRegistry&) = delete;
    UnaryRegistry& operator=(const UnaryRegistry&) = delete;

    // Starts the call `id` through `invoker` when this registry holds it; a failure to start
    // fails the task.
    std::optional<Engine::Task<ResponseMetadata>> Start(std::uint64_t id, const CallInvoker* invoker);

    bool TryGetRequest(std::uint64_t id, std::shared_ptr<IRequest>& result) const;
    bool Has(std::uint64_t id) const { return requests_.contains(id); }

    // Ends a call whose response was delivered already.
    bool Finish(std::uint64_t id);
    // Ends a call with `e`. The call is forgotten before its caller resumes, so a caller that
    // makes the same call again from there is not refused as a duplicate of the one it got.
    bool FinishError(std::uint64_t id, std::shared_ptr<const GrpcClientException> e);
    // Ends every call whose token has been cancelled, with a cancellation.
    void CheckCancel();
    // Ends every call pending when it starts with a cancellation named by the call's RPC name.
    // A call made while it delivers is not part of this clear.
    void Clear();

    const std::string& rpcName() const { return rpcName_; }
    std::size_t PendingCount() const { return requests_.size(); }

protected:
    // With options, a call whose token is already cancelled, or one equal to a pending call
    // (unless AllowDuplicate), is answered at once and takes no id. Otherwise the call is stored
    // under a new id and only then the id published: the core may start the call inside this.
    // `request` is moved from.
    void Add(google::protobuf::Message& request, std::shared_ptr<const RequestArgs> requestArgs,
             std::unique_ptr<UnaryAnswer> answer);

private:
    bool HasEqualPending(const google::protobuf::Message& request) const;
    std::shared_ptr<PendingUnaryCall> Take(std::uint64_t id);

    std::shared_ptr<DecorationLogger> logger_;
    std::string rpcName_;
    Engine::Rx::Subject<std::uint64_t> registerId_;
    std::string methodPath_;
    const google::protobuf::Message* responsePrototype_;
    std::map<std::uint64_t, std::shared_ptr<PendingUnaryCall>> requests_;
};

}  // namespace Detail

// The registry of one RPC: where a call waits from the moment a feature makes it until the
// client core has finished it. It refuses calls that must not be sent, gives every accepted call
// its id, tells the core the id, and answers each caller exactly once.
//
// Deliveries run the caller's continuation inside them, and a continuation may call into this
// registry again (make a call, or clear the very call being answered): no iterator is held across
// a delivery, and a call is looked up again after one. Main-thread object.
//
// Only the typed entry lives here; the rest is one untyped registry shared by every RPC.
template <class TRequest, class TResponse>
class GrpcRequest final : public Detail::UnaryRegistry {
public:
    // `methodPath` is the RPC's "/pb.<Service>/<Rpc>".
    GrpcRequest(const std::shared_ptr<DecorationLogger>& logger, const char* rpcName,
                const Engine::Rx::Subject<std::uint64_t>& registerId, const char* methodPath)
        : UnaryRegistry(logger, rpcName, registerId, methodPath, TResponse::default_instance()) {}

    // The only entry for callers.
    Engine::Task<RpcResult<TResponse>> AddRequest(TRequest request, std::shared_ptr<const RequestArgs> requestArgs) {
        auto answer = std::make_unique<Detail::TypedUnaryAnswer<TResponse>>();
        auto task = answer->GetTask();
        Add(request, std::move(requestArgs), std::move(answer));
        return task;
    }
};

}  // namespace Brivel::Net
