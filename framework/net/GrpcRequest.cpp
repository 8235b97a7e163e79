/*
 * Holds the calls of one RPC from acceptance until they are finished, and answers their callers.
 * Add refuses a call or stores it and publishes its id; Start then looks the id up, starts the
 * call and returns a task that delivers the response. Finish, FinishError, CheckCancel and Clear
 * all remove an entry through Take before answering, because an answer resumes the caller inside
 * it and the caller may change the map. PendingUnaryCall lets the first answer through and drops
 * the rest.
 */
#include "framework/net/GrpcRequest.h"

#include <google/protobuf/message.h>

#include <exception>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/CallInvoker.h"
#include "framework/net/GrpcCallCore.h"
#include "framework/net/ProtoMessage.h"
#include "framework/net/RequestIndexer.h"

namespace Brivel::Net::Detail {

// Default options replace null ones here, so Start and CheckCancel can read Args() without a null
// check.
PendingUnaryCall::PendingUnaryCall(std::unique_ptr<const google::protobuf::Message> param,
                                   std::shared_ptr<const RequestArgs> args, std::string rpcName,
                                   std::unique_ptr<UnaryAnswer> answer)
    : param_(std::move(param)), args_(args ? std::move(args) : RequestArgs::Default()), rpcName_(std::move(rpcName)),
      answer_(std::move(answer)) {}

// Defined here because the header only forward-declares the protobuf Message, and deleting param_
// needs the full type.
PendingUnaryCall::~PendingUnaryCall() = default;

// The caller counts as answered before it resumes, so whatever it does from there finds the call
// answered.
bool PendingUnaryCall::TakeTurn() {
    if (answered_) return false;
    answered_ = true;
    return true;
}

void PendingUnaryCall::Deliver(std::shared_ptr<google::protobuf::Message> response, Metadata header, Metadata trailer) {
    if (TakeTurn()) answer_->Succeed(std::move(response), std::move(header), std::move(trailer));
}

void PendingUnaryCall::Answer(std::shared_ptr<const GrpcClientException> e) {
    if (TakeTurn()) answer_->Fail(std::move(e));
}

// After a normal Deliver the turn is already taken and this does nothing. It matters only when a
// call is finished without any answer, which would otherwise leave its caller waiting forever.
void PendingUnaryCall::End() {
    if (TakeTurn()) answer_->Fault(std::make_exception_ptr(Engine::InvalidOperationException("Sequence contains no elements.")));
}

namespace {

// Awaits a started call and hands its response to the waiting caller, who resumes inside;
// completes with the response header and trailer. A failure of the call passes out unchanged and
// nothing is delivered. Touches no registry, which may be gone by the end; the call lives as long
// as this waits on it, and going earlier cancels it.
Engine::Task<ResponseMetadata> RequestUnaryAsync(std::shared_ptr<UnaryCallCore> call,
                                                 std::shared_ptr<PendingUnaryCall> request) {
    // A call may have been cleared or cancelled by now; with nobody waiting, its response is not
    // asked for and the metadata is empty.
    if (request->Answered()) co_return ResponseMetadata{};
    auto responseTask = call->ResponseAsync();
    auto response = co_await responseTask;
    auto headerTask = call->ResponseHeadersAsync();
    auto header = co_await headerTask;
    auto trailer = call->GetTrailers();
    // Header and trailer are copied here because the return below still needs them. If the caller
    // was answered during the waits, Deliver drops the response but the metadata is still
    // returned.
    request->Deliver(std::move(response), header, trailer);
    co_return ResponseMetadata{std::move(header), std::move(trailer)};
}

}  // namespace

UnaryRegistry::UnaryRegistry(const std::shared_ptr<DecorationLogger>& logger, const char* rpcName,
                             const Engine::Rx::Subject<std::uint64_t>& registerId, const char* methodPath,
                             const google::protobuf::Message& responsePrototype)
    : logger_(logger), rpcName_(rpcName), registerId_(registerId), methodPath_(methodPath),
      responsePrototype_(&responsePrototype) {}

UnaryRegistry::~UnaryRegistry() = default;

void UnaryRegistry::Add(google::protobuf::Message& request, std::shared_ptr<const RequestArgs> requestArgs,
                        std::unique_ptr<UnaryAnswer> answer) {
    // Null options skip both checks, so two equal calls made without options can be pending
    // together.
    if (requestArgs) {
        if (requestArgs->CancellationToken.IsCancellationRequested()) {
            answer->Fail(GrpcClientException::CreateCancel(rpcName_));
            return;
        }
        // The equality scan runs only when duplicates are not allowed, as it compares the request
        // with the stored messages one by one.
        if (!requestArgs->AllowDuplicate() && HasEqualPending(request)) {
            answer->Fail(GrpcClientException::CreateDuplicateRequest(ProtoMessage::FullTypeName(*request.GetDescriptor()),
                                                                     rpcName_));
            return;
        }
    }
    // The caller's message moves into a new one of its type: neither is on an arena, so the swap
    // copies no field.
    std::unique_ptr<google::protobuf::Message> stored(request.New());
    stored->GetReflection()->Swap(stored.get(), &request);
    const auto id = RequestIndexer::Next();
    // Must come before the publish below: a subscriber may call Start with this id at once and has
    // to find the entry. It may even finish the call in there, so nothing touches the entry
    // afterwards.
    requests_[id] = std::make_shared<PendingUnaryCall>(std::move(stored), std::move(requestArgs), rpcName_, std::move(answer));
    registerId_.OnNext(id);
}

// An empty result means this registry does not hold the id, which is different from a task that
// failed. The entry stays in the map while the call runs, until one of the ending methods takes
// it.
std::optional<Engine::Task<ResponseMetadata>> UnaryRegistry::Start(std::uint64_t id, const CallInvoker* invoker) {
    auto found = requests_.find(id);
    if (found == requests_.end() || !found->second) return std::nullopt;
    // A shared copy keeps the request alive for the running task even after its entry is taken
    // from the map.
    auto request = found->second;
    try {
        if (!invoker) throw Engine::InvalidOperationException("The client has no channel to call through.");
        auto call = invoker->StartUnaryCall(methodPath_, CallOptions{{}, std::nullopt, request->Args()->CancellationToken},
                                            request->Param(), *responsePrototype_);
        return RequestUnaryAsync(std::move(call), std::move(request));
    } catch (...) {
        // A missing invoker or a throwing StartUnaryCall reaches the core as a failed task. The
        // caller is not answered here; that takes a later FinishError.
        return Engine::Tasks::FromException<ResponseMetadata>(std::current_exception());
    }
}

// Sets result to null when the id is unknown, so an old value never survives a failed lookup.
bool UnaryRegistry::TryGetRequest(std::uint64_t id, std::shared_ptr<IRequest>& result) const {
    auto found = requests_.find(id);
    result = found == requests_.end() ? nullptr : found->second;
    return result != nullptr;
}

bool UnaryRegistry::Finish(std::uint64_t id) {
    auto pending = Take(id);
    if (!pending) return false;
    pending->End();
    return true;
}

// Returns whether the id was held, not whether e reached the caller: after a delivered response
// the entry is removed, e is dropped and the result is still true.
bool UnaryRegistry::FinishError(std::uint64_t id, std::shared_ptr<const GrpcClientException> e) {
    auto pending = Take(id);
    if (!pending) return false;
    pending->Answer(std::move(e));
    return true;
}

// Ids are collected first because answering inside the loop could change the map under its
// iterator. With 3 and 5 cancelled, the caller of 3 may clear the registry as it resumes; Take(5)
// then finds nothing and 5 is skipped.
void UnaryRegistry::CheckCancel() {
    std::vector<std::uint64_t> cancelled;
    for (const auto& [id, pending] : requests_) {
        const auto& token = pending->Args()->CancellationToken;
        if (token.CanBeCanceled() && token.IsCancellationRequested()) cancelled.push_back(id);
    }
    for (auto id : cancelled) {
        if (auto pending = Take(id)) pending->Answer(GrpcClientException::CreateCancel(pending->RpcName()));
    }
}

// The snapshot of ids sets the limit of the clear: a call added by a resumed caller has an id
// outside the list and stays pending.
void UnaryRegistry::Clear() {
    std::vector<std::uint64_t> ids;
    ids.reserve(requests_.size());
    for (const auto& [id, pending] : requests_) ids.push_back(id);
    for (auto id : ids) {
        if (auto pending = Take(id)) pending->Answer(GrpcClientException::CreateCancel(pending->RpcName()));
    }
}

// Started calls count too, since an entry leaves the map only through Take.
bool UnaryRegistry::HasEqualPending(const google::protobuf::Message& request) const {
    for (const auto& [id, pending] : requests_)
        if (ProtoMessage::ValueEquals(pending->Param(), request)) return true;
    return false;
}

// The entry is erased before it is returned, so whoever resumes from the answer no longer finds
// it. Null means the id is unknown or already taken, which makes a second ending harmless.
std::shared_ptr<PendingUnaryCall> UnaryRegistry::Take(std::uint64_t id) {
    auto found = requests_.find(id);
    if (found == requests_.end()) return nullptr;
    auto pending = std::move(found->second);
    requests_.erase(found);
    return pending;
}

}  // namespace Brivel::Net::Detail
