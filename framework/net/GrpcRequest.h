#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/Subjects.h"
#include "engine/rx/TaskBridge.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/AsyncUnaryCall.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/ProtoMessage.h"
#include "framework/net/Request.h"
#include "framework/net/RequestIndexer.h"
#include "framework/net/RpcResult.h"

namespace Brivel {
class DecorationLogger;
}

namespace Brivel::Net {

// The registry of one RPC: where a call waits from the moment a feature makes it until the
// client core has finished it. It refuses calls that must not be sent, gives every accepted call
// its id, tells the core the id, and answers each caller exactly once.
//
// Deliveries run the caller's continuation inside them, and a continuation may call into this
// registry again (make a call, or clear the very call being answered): no iterator is held across
// a delivery, and a call is looked up again after one. Main-thread object.
template <class TRequest, class TResponse>
class GrpcRequest {
public:
    using PendingRequest = Request<TRequest, TResponse>;

    GrpcRequest(std::shared_ptr<DecorationLogger> logger, std::string rpcName,
                Engine::Rx::Subject<std::uint64_t> registerId)
        : logger_(std::move(logger)), rpcName_(std::move(rpcName)), registerId_(std::move(registerId)) {}
    GrpcRequest(const GrpcRequest&) = delete;
    GrpcRequest& operator=(const GrpcRequest&) = delete;

    // The only entry for callers. With options, a call whose token is already cancelled, or one
    // equal to a pending call (unless AllowDuplicate), is answered at once and takes no id.
    // Otherwise the call is stored under a new id, its awaitable made, and only then the id
    // published: the core may start the call inside this.
    Engine::Task<RpcResult<TResponse>> AddRequest(TRequest request, std::shared_ptr<const RequestArgs> requestArgs) {
        if (requestArgs) {
            if (requestArgs->CancellationToken.IsCancellationRequested())
                return Answered(GrpcClientException::CreateCancel(rpcName_));
            if (!requestArgs->AllowDuplicate() && HasEqualPending(request))
                return Answered(GrpcClientException::CreateDuplicateRequest(
                    ProtoMessage::FullTypeName(*request.GetDescriptor()), rpcName_));
        }
        const auto id = RequestIndexer::Next();
        auto pending = std::make_shared<PendingRequest>(std::move(request), std::move(requestArgs), rpcName_);
        requests_[id] = pending;
        auto result = pending->Observable.ToTask(Engine::CancellationToken::None(), true);
        registerId_.OnNext(id);
        return result;
    }

    // Awaits a started call and hands its response to the waiting caller, who resumes inside;
    // completes with the response header and trailer. A failure of the call passes out unchanged
    // and nothing is delivered. Touches nothing of the registry, which may be gone by the end.
    static Engine::Task<ResponseMetadata> RequestAsync(AsyncUnaryCall<TResponse> call,
                                                       std::shared_ptr<PendingRequest> request) {
        if (!request->Observable.HasObservers()) co_return ResponseMetadata{};
        auto response = co_await call.ResponseAsync();
        auto header = co_await call.ResponseHeadersAsync();
        auto trailer = call.GetTrailers();
        if (request->Observable.HasObservers())
            request->Observable.OnNext(RpcResult<TResponse>(std::move(response), header, trailer));
        co_return ResponseMetadata{std::move(header), std::move(trailer)};
    }

    bool TryGet(std::uint64_t id, std::shared_ptr<PendingRequest>& result) const {
        auto found = requests_.find(id);
        result = found == requests_.end() ? nullptr : found->second;
        return result != nullptr;
    }
    bool TryGetRequest(std::uint64_t id, std::shared_ptr<IRequest>& result) const {
        std::shared_ptr<PendingRequest> typed;
        const bool found = TryGet(id, typed);
        result = std::move(typed);
        return found;
    }
    bool Has(std::uint64_t id) const { return requests_.contains(id); }

    // Ends a call whose response was delivered already.
    bool Finish(std::uint64_t id) {
        auto pending = Take(id);
        if (!pending) return false;
        pending->Observable.OnCompleted();
        return true;
    }

    // Ends a call with `e`. The call is forgotten before its caller resumes, so a caller that
    // makes the same call again from there is not refused as a duplicate of the one it got.
    bool FinishError(std::uint64_t id, std::shared_ptr<const GrpcClientException> e) {
        auto pending = Take(id);
        if (!pending) return false;
        Answer(*pending, std::move(e));
        return true;
    }

    // Ends every call whose token has been cancelled, with a cancellation.
    void CheckCancel() {
        std::vector<std::uint64_t> cancelled;
        for (const auto& [id, pending] : requests_) {
            const auto& token = pending->Args()->CancellationToken;
            if (token.CanBeCanceled() && token.IsCancellationRequested()) cancelled.push_back(id);
        }
        for (auto id : cancelled) {
            if (auto pending = Take(id)) Answer(*pending, GrpcClientException::CreateCancel(pending->RpcName()));
        }
    }

    // Ends every call pending when it starts with a cancellation named by the call's RPC name.
    // A call made while it delivers is not part of this clear.
    void Clear() {
        std::vector<std::uint64_t> ids;
        ids.reserve(requests_.size());
        for (const auto& [id, pending] : requests_) ids.push_back(id);
        for (auto id : ids) {
            if (auto pending = Take(id)) Answer(*pending, GrpcClientException::CreateCancel(pending->RpcName()));
        }
    }

    const std::string& rpcName() const { return rpcName_; }
    std::size_t PendingCount() const { return requests_.size(); }

private:
    static Engine::Task<RpcResult<TResponse>> Answered(std::shared_ptr<const GrpcClientException> error) {
        return Engine::Tasks::FromResult(RpcResult<TResponse>(std::move(error)));
    }

    bool HasEqualPending(const TRequest& request) const {
        for (const auto& [id, pending] : requests_)
            if (ProtoMessage::ValueEquals(pending->Param, request)) return true;
        return false;
    }

    std::shared_ptr<PendingRequest> Take(std::uint64_t id) {
        auto found = requests_.find(id);
        if (found == requests_.end()) return nullptr;
        auto pending = std::move(found->second);
        requests_.erase(found);
        return pending;
    }

    // Delivers to a caller that still waits, then ends the result stream.
    static void Answer(PendingRequest& pending, std::shared_ptr<const GrpcClientException> e) {
        auto stream = pending.Observable;
        if (stream.HasObservers()) stream.OnNext(RpcResult<TResponse>(std::move(e)));
        stream.OnCompleted();
    }

    std::shared_ptr<DecorationLogger> logger_;
    std::string rpcName_;
    Engine::Rx::Subject<std::uint64_t> registerId_;
    std::map<std::uint64_t, std::shared_ptr<PendingRequest>> requests_;
};

}  // namespace Brivel::Net
