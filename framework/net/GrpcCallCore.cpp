/*
 * Runs unary and streaming gRPC calls and turns their callbacks into tasks that complete on the
 * main thread. Start validates the options, builds a transport that owns the buffers gRPC works
 * on, tracks it for shutdown and launches the call. Callbacks copy their results and post them to
 * the core through a weak pointer, so a dropped core simply misses them. The core settles its
 * pending waiters from those posts. The first end stored in end_, by Finish or by a cancel, is
 * final, and later posts leave the outcome alone.
 */
#include "framework/net/GrpcCallCore.h"

#include <google/protobuf/message.h>
#include <grpc/grpc.h>
#include <grpc/slice.h>
#include <grpcpp/impl/codegen/proto_utils.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>
#include <grpcpp/support/proto_buffer_reader.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/tasks/Tasks.h"

namespace Brivel::Net::Detail {

using google::protobuf::Message;

// The gRPC side of one call: what gRPC's threads may touch.
class CallTransport {
public:
    virtual ~CallTransport() = default;
    // At engine shutdown: end the call now, whoever still holds it.
    virtual void CancelForShutdown() = 0;

    // A ClientContext serves a single call and must outlive it, so it lives in the transport,
    // which stays referenced until gRPC reports the end.
    grpc::ClientContext context;
    // Key in the in-flight registry. Track assigns it before the call starts, so gRPC's threads
    // can read it without a lock; 0 means not tracked yet.
    std::uint64_t trackId = 0;
};

namespace {

// Runs after the engine has abandoned pending tasks, so cancelled calls resume nobody.
constexpr int callShutdownOrder = 1000;
// How long shutdown waits for cancelled calls to report back from gRPC's threads.
constexpr std::chrono::seconds callShutdownWait{5};

// Every call gRPC has not reported back yet. At engine shutdown each is cancelled and shutdown
// waits until gRPC has let go of them all, so nothing of ours runs on gRPC's threads afterwards.
class InFlightGrpcCalls {
public:
    static InFlightGrpcCalls& Instance() {
        static InFlightGrpcCalls calls;
        return calls;
    }

    // Main thread.
    void Track(const std::shared_ptr<CallTransport>& transport) {
        // Done outside the lock because hook_ is touched on the main thread alone.
        EnsureShutdownHook();
        std::lock_guard lock(mutex_);
        transport->trackId = ++lastId_;
        calls_.emplace(transport->trackId, transport);
    }

    // Any thread; the last thing a transport does on gRPC's thread.
    void Untrack(std::uint64_t id) {
        {
            std::lock_guard lock(mutex_);
            calls_.erase(id);
        }
        // Notified after the lock is released, so the woken shutdown wait does not block on the
        // mutex straight away.
        ended_.notify_all();
    }

    std::size_t Count() {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }

private:
    void EnsureShutdownHook() {
        // The first tracked call registers the hook; a later one does so again if that
        // registration is no longer active.
        if (hook_.IsActive()) return;
        hook_ = Engine::Application::OnShutdown([this] { CancelAllAndWait(); }, callShutdownOrder);
    }

    void CancelAllAndWait() {
        std::vector<std::shared_ptr<CallTransport>> live;
        {
            std::lock_guard lock(mutex_);
            // Strong references are taken under the lock so that no transport disappears between
            // the lookup and its cancellation. An expired entry is skipped and remains until its
            // Untrack.
            for (auto& [id, weak] : calls_)
                if (auto transport = weak.lock()) live.push_back(std::move(transport));
        }
        // Cancelled without holding mutex_, because a call that ends now runs Untrack on a gRPC
        // thread and needs that mutex.
        for (auto& transport : live) transport->CancelForShutdown();
        // Drops this function's references before the wait, so it does not prolong the life of any
        // transport.
        live.clear();
        std::unique_lock lock(mutex_);
        // The predicate is tested before sleeping, so an empty registry returns at once. After
        // five seconds the remaining count is logged and shutdown goes on.
        if (!ended_.wait_for(lock, callShutdownWait, [this] { return calls_.empty(); }))
            Engine::Debug::LogWarning("gRPC calls still running at shutdown: " + std::to_string(calls_.size()));
    }

    // Guards calls_ and lastId_.
    std::mutex mutex_;
    std::condition_variable ended_;
    // Weak, so that tracking does not extend a transport's life; gRPC's callback or the stream's
    // self reference does that.
    std::map<std::uint64_t, std::weak_ptr<CallTransport>> calls_;
    std::uint64_t lastId_ = 0;
    Engine::PlayerLoopRegistration hook_;
};

// The string_refs point into memory owned by the call's context, so the bytes are copied before
// they go to another thread. Lengths are passed explicitly because binary values may contain zero
// bytes. Repeated keys stay separate entries.
Metadata CopyGrpcMetadata(const std::multimap<grpc::string_ref, grpc::string_ref>& entries) {
    Metadata copy;
    copy.reserve(entries.size());
    for (const auto& [key, value] : entries)
        copy.emplace_back(std::string(key.data(), key.size()), std::string(value.data(), value.size()));
    return copy;
}

// The slice borrows the string's bytes without copying, so it must not outlive the string; no
// unref is needed.
grpc_slice SliceOver(const std::string& text) { return grpc_slice_from_static_buffer(text.data(), text.size()); }

// gRPC aborts the process on metadata it does not accept, so it is refused here first.
void CheckRequestMetadata(const Metadata& headers) {
    // Key rules apply to each entry, value rules to text entries only. For example "Trace-Id" is
    // refused for its capitals, while "trace-id" passes. A value with a line break is refused
    // under "note" but accepted under "note-bin", since the "-bin" suffix marks a binary header.
    for (const auto& [key, value] : headers) {
        const grpc_slice keySlice = SliceOver(key);
        if (key.empty() || !grpc_header_key_is_legal(keySlice))
            throw Engine::ArgumentException("The metadata key \"" + key + "\" is not valid for gRPC.", "headers");
        if (!grpc_is_binary_header(keySlice) && !grpc_header_nonbin_value_is_legal(SliceOver(value)))
            throw Engine::ArgumentException("The value of the metadata entry \"" + key + "\" is not valid for gRPC.",
                                            "headers");
    }
}

// Has to run before the call starts, which is when gRPC reads the metadata and deadline. Without a
// deadline in the options the call has no time limit of its own.
void ApplyCallOptions(grpc::ClientContext& context, const CallOptions& options) {
    for (const auto& [key, value] : options.headers) context.AddMetadata(key, value);
    if (options.deadline) context.set_deadline(*options.deadline);
}

// The number is carried over unchanged, so Net::StatusCode has to keep gRPC's numbering, such as
// 12 for UNIMPLEMENTED.
Net::Status StatusOfGrpc(const grpc::Status& status) {
    return {static_cast<Net::StatusCode>(status.error_code()), status.error_message()};
}

// A CANCELLED status reported by gRPC becomes Failed here, not Cancelled, so the caller gets an
// RpcException. The Cancelled kind is kept for calls ended from our side through CancelledEnd.
CallEnd CallEndOf(const grpc::Status& status, Metadata trailers) {
    return {status.ok() ? CallEnd::Kind::Succeeded : CallEnd::Kind::Failed, StatusOfGrpc(status), std::move(trailers)};
}

CallEnd CancelledEnd() { return {CallEnd::Kind::Cancelled, {Net::StatusCode::Cancelled, "Cancelled"}, {}}; }

// New() creates an empty message of the same runtime type, so the copy works without knowing the
// concrete class.
std::unique_ptr<Message> CloneMessage(const Message& message) {
    std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    return copy;
}

std::exception_ptr ErrorOfEnd(const CallEnd& end) {
    if (end.kind == CallEnd::Kind::Cancelled) return std::make_exception_ptr(Engine::TaskCanceledException());
    return std::make_exception_ptr(RpcException(end.status));
}

template <class T>
void FailWaiter(std::optional<Engine::TaskCompletionSource<T>>& waiter, const std::exception_ptr& error, bool cancelled) {
    if (!waiter) return;
    // The waiter is moved out and its slot emptied before completion, so code resumed by it can
    // call back into the core and find no stale waiter. The other completions here follow the same
    // order.
    auto source = std::move(*waiter);
    waiter.reset();
    if (cancelled)
        source.TrySetCanceled();
    else
        source.TrySetException(error);
}

}  // namespace

// ---- unary calls

class UnaryTransport final : public CallTransport {
public:
    void CancelForShutdown() override { context.TryCancel(); }

    // The encoded request; it must stay in place while gRPC sends it.
    grpc::ByteBuffer request;
    // The answer's bytes, decoded here rather than by gRPC, which would report an OK call with a
    // body that does not decode, or with no message at all, as a success.
    grpc::ByteBuffer response;
    // Borrowed, not owned: it must outlive the call, because a gRPC thread calls New() on it.
    const Message* responsePrototype = nullptr;
};

namespace {

// How an OK call ended, once its body is read: a decoded message, or a failed end.
std::shared_ptr<Message> DecodeResponse(UnaryTransport& transport, grpc::Status& status) {
    // An invalid buffer means no message came at all. A message of zero bytes still has a valid
    // buffer and goes on to the parser.
    if (!transport.response.Valid()) {
        status = grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "No message returned for unary request");
        return nullptr;
    }
    std::shared_ptr<Message> message(transport.responsePrototype->New());
    grpc::ProtoBufferReader reader(&transport.response);
    // A partly parsed message is dropped and the caller's status is rewritten, so the call ends as
    // Failed although gRPC reported OK.
    if (!message->ParseFromZeroCopyStream(&reader)) {
        status = grpc::Status(grpc::StatusCode::INTERNAL, "The response message could not be decoded");
        return nullptr;
    }
    return message;
}

}  // namespace

UnaryCallCore::UnaryCallCore() = default;

// Dropping the last reference to a running call cancels it. The transport lives on in gRPC's
// callback, whose post then finds the weak pointer expired.
UnaryCallCore::~UnaryCallCore() {
    // Nobody wants the answer any more.
    if (!end_ && transport_) transport_->context.TryCancel();
}

std::shared_ptr<UnaryCallCore> UnaryCallCore::Start(const std::shared_ptr<grpc::Channel>& channel,
                                                    const std::string& path, const CallOptions& options,
                                                    const Message& request, const Message& responsePrototype) {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net unary call");
    if (!channel) throw Engine::ArgumentNullException("channel");
    CheckRequestMetadata(options.headers);
    auto core = std::make_shared<UnaryCallCore>();
    // Such a core has an end but no transport, which is why later code tests transport_ before
    // using it.
    if (options.cancellationToken.IsCancellationRequested()) {
        core->end_ = CancelledEnd();
        return core;
    }
    auto transport = std::make_shared<UnaryTransport>();
    ApplyCallOptions(transport->context, options);
    bool ownBuffer = false;
    // Encoding happens before Start returns, so the caller may change or destroy the request
    // afterwards.
    const grpc::Status serialized =
        grpc::SerializationTraits<Message>::Serialize(request, &transport->request, &ownBuffer);
    if (!serialized.ok()) throw Engine::ArgumentException("The request message could not be encoded.", "request");
    transport->responsePrototype = &responsePrototype;
    core->transport_ = transport;
    // Tracked after the steps that throw: an entry whose call was not started would have nobody to
    // untrack it, and shutdown would wait its full five seconds. It also has to precede the
    // launch, since the callback reads trackId.
    InFlightGrpcCalls::Instance().Track(transport);

    // The callback must not own the core, or dropping the core could not cancel the call through
    // its destructor.
    std::weak_ptr<UnaryCallCore> weak = core;
    grpc::TemplatedGenericStub<grpc::ByteBuffer, grpc::ByteBuffer> stub(channel);
    // gRPC receives bare pointers into the transport; the shared_ptr captured by the callback
    // keeps them valid until the call has ended.
    auto* context = &transport->context;
    auto* requestBuffer = &transport->request;
    auto* responseBuffer = &transport->response;
    stub.UnaryCall(context, path, grpc::StubOptions(), requestBuffer, responseBuffer,
                   [transport, weak](grpc::Status status) mutable {
                       // A gRPC thread: copy what the call left, hand it over, let go.
                       auto headers = CopyGrpcMetadata(transport->context.GetServerInitialMetadata());
                       auto trailers = CopyGrpcMetadata(transport->context.GetServerTrailingMetadata());
                       std::shared_ptr<Message> response;
                       // May turn an OK status into a failure, so the CallEnd must be built after
                       // this. An OK call with an undecodable body, for instance, is handed over
                       // as Failed with INTERNAL and a null response.
                       if (status.ok()) response = DecodeResponse(*transport, status);
                       // Read now because the post below moves transport away and leaves it null.
                       const auto trackId = transport->trackId;
                       // Carrying the callback's transport reference in the post keeps the context
                       // from being destroyed while its own callback is still using it.
                       Engine::MainThread::Post([weak, kept = std::move(transport), end = CallEndOf(status, std::move(trailers)),
                                                 headers = std::move(headers), response = std::move(response)]() {
                           if (auto core = weak.lock()) core->Finish(end, headers, response);
                       });
                       InFlightGrpcCalls::Instance().Untrack(trackId);
                   });
    if (options.cancellationToken.CanBeCanceled()) {
        // The registration is stored in the core, so capturing a strong pointer here would make
        // the core keep itself alive.
        core->registration_ = options.cancellationToken.Register([weak] {
            if (auto core = weak.lock()) core->CancelByCaller();
        });
    }
    return core;
}

// Ends the call for the caller at once, without waiting for gRPC. Whatever gRPC reports later
// reaches Finish, which sees end_ and returns. Calling it on an ended call does nothing, which
// makes a repeated Dispose harmless.
void UnaryCallCore::CancelByCaller() {
    if (end_) return;
    // Completing a waiter can release the caller's last reference; this one keeps the core alive
    // until the function returns.
    const auto keep = shared_from_this();
    if (transport_) transport_->context.TryCancel();
    // Set before Deliver, which reads it, and so that resumed code already sees an ended call.
    end_ = CancelledEnd();
    Deliver();
}

void UnaryCallCore::Dispose() {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net unary call");
    CancelByCaller();
}

void UnaryCallCore::Finish(CallEnd end, Metadata headers, std::shared_ptr<Message> response) {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net unary call");
    if (end_) return;  // cancelled by us before the answer was handed over
    const auto keep = shared_from_this();
    // Detached from the token first, so a cancellation fired by resumed code no longer reaches
    // this finished call.
    registration_.Dispose();
    end_ = std::move(end);
    headers_ = std::move(headers);
    response_ = std::move(response);
    Deliver();
}

// Needs end_ to be set. On success the header waiter is completed before the response waiter. On
// failure both get the same error, even if headers did arrive.
void UnaryCallCore::Deliver() {
    const bool cancelled = end_->kind == CallEnd::Kind::Cancelled;
    if (end_->kind == CallEnd::Kind::Succeeded) {
        if (headersWaiter_) {
            auto source = std::move(*headersWaiter_);
            headersWaiter_.reset();
            source.TrySetResult(headers_);
        }
        if (responseWaiter_) {
            auto source = std::move(*responseWaiter_);
            responseWaiter_.reset();
            source.TrySetResult(response_);
        }
        return;
    }
    const auto error = ErrorOfEnd(*end_);
    FailWaiter(headersWaiter_, error, cancelled);
    FailWaiter(responseWaiter_, error, cancelled);
}

// An ended call answers with an already completed task. While it runs, repeated calls share one
// waiter, unlike MoveNext, which allows a single pending read.
Engine::Task<std::shared_ptr<Message>> UnaryCallCore::ResponseAsync() {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net unary call");
    if (end_) {
        if (end_->kind == CallEnd::Kind::Succeeded) return Engine::Tasks::FromResult(response_);
        if (end_->kind == CallEnd::Kind::Cancelled) return Engine::Tasks::FromCanceled<std::shared_ptr<Message>>();
        return Engine::Tasks::FromException<std::shared_ptr<Message>>(ErrorOfEnd(*end_));
    }
    if (!responseWaiter_) responseWaiter_.emplace();
    return responseWaiter_->GetTask();
}

// Unary headers arrive together with the answer in Finish, so this task does not complete earlier
// than the response does.
Engine::Task<Metadata> UnaryCallCore::ResponseHeadersAsync() {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net unary call");
    if (end_) {
        if (end_->kind == CallEnd::Kind::Succeeded) return Engine::Tasks::FromResult(headers_);
        if (end_->kind == CallEnd::Kind::Cancelled) return Engine::Tasks::FromCanceled<Metadata>();
        return Engine::Tasks::FromException<Metadata>(ErrorOfEnd(*end_));
    }
    if (!headersWaiter_) headersWaiter_.emplace();
    return headersWaiter_->GetTask();
}

Net::Status UnaryCallCore::GetStatus() const {
    if (!end_) throw Engine::InvalidOperationException("The call has not ended yet.");
    return end_->status;
}

// Empty after a cancel from our side, since CancelledEnd carries no trailers.
Metadata UnaryCallCore::GetTrailers() const {
    if (!end_) throw Engine::InvalidOperationException("The call has not ended yet.");
    return end_->trailers;
}

// ---- streaming calls

// A reactor with one hold of the main thread's: while it is held, the main thread may start
// reads and writes; gRPC ends the call (OnDone) only after it is released.
class StreamTransport final : public CallTransport, public grpc::ClientBidiReactor<Message, Message> {
public:
    // Main thread from here to the reactions.
    void CancelForShutdown() override {
        // Cancelled while the hold still keeps OnDone back; releasing the hold then lets gRPC
        // finish the call.
        context.TryCancel();
        ReleaseHold();
    }
    // The end of reads, a cancel, the core's destructor and shutdown can each get here, but the
    // single AddHold may be undone just once. Once the flag is set the core starts no more
    // operations, because the reactor may finish at any moment.
    void ReleaseHold() {
        if (holdReleased) return;
        holdReleased = true;
        RemoveHold();
    }

    void OnReadInitialMetadataDone(bool ok) override {
        std::optional<Metadata> headers;
        // Without headers an empty optional is posted; HeadersArrived ignores it and the waiter is
        // settled by Finish.
        if (ok) headers = CopyGrpcMetadata(context.GetServerInitialMetadata());
        Engine::MainThread::Post([weak = owner, headers] {
            if (auto core = weak.lock()) core->HeadersArrived(headers);
        });
    }
    void OnReadDone(bool ok) override {
        if (ok) {
            // Ownership leaves readBuffer here. The main thread refills it in the next MoveNext,
            // which is refused until this message has completed the pending read, so the two
            // threads do not use the buffer at once.
            std::shared_ptr<Message> message(readBuffer.release());
            Engine::MainThread::Post([weak = owner, message] {
                if (auto core = weak.lock()) core->MessageArrived(message);
            });
        } else {
            Engine::MainThread::Post([weak = owner] {
                if (auto core = weak.lock()) core->ReadsEnded();
            });
        }
    }
    void OnWriteDone(bool ok) override {
        // The request of a server-streaming call is written by Start, so no WriteAsync is waiting
        // for it.
        if (internalWrite) return;
        Engine::MainThread::Post([weak = owner, ok] {
            if (auto core = weak.lock()) core->WriteDone(ok);
        });
    }
    void OnWritesDoneDone(bool ok) override {
        Engine::MainThread::Post([weak = owner, ok] {
            if (auto core = weak.lock()) core->WritesDoneDone(ok);
        });
    }
    void OnDone(const grpc::Status& status) override {
        // The last reaction: after the post this object may be gone (the main thread drops it).
        auto end = CallEndOf(status, CopyGrpcMetadata(context.GetServerTrailingMetadata()));
        // Copied before the post, for the Untrack that follows it.
        const auto id = trackId;
        Engine::MainThread::Post([weak = owner, kept = std::move(self), end = std::move(end)] {
            if (auto core = weak.lock()) core->Finish(end);
        });
        InFlightGrpcCalls::Instance().Untrack(id);
    }

    std::weak_ptr<StreamCallCore> owner;
    // A deliberate cycle that keeps the reactor alive without the core. It is broken when OnDone
    // moves the pointer into its post, so a call whose OnDone does not come would keep its
    // transport.
    std::shared_ptr<StreamTransport> self;  // gRPC's reference, until OnDone
    std::unique_ptr<Message> request;       // the one request of a server-streaming call
    std::unique_ptr<Message> readBuffer;
    std::unique_ptr<Message> writeBuffer;
    bool internalWrite = false;
    // Read and written on the main thread alone, so it needs no lock.
    bool holdReleased = false;
};

StreamCallCore::StreamCallCore() = default;

// Cancelling is not enough here: OnDone waits for the hold, so both steps are needed for the
// transport to be untracked and freed.
StreamCallCore::~StreamCallCore() {
    if (!end_ && transport_) {
        transport_->context.TryCancel();
        transport_->ReleaseHold();
    }
}

std::shared_ptr<StreamCallCore> StreamCallCore::Start(const std::shared_ptr<grpc::Channel>& channel,
                                                      const std::string& path, const CallOptions& options,
                                                      const Message* request, const Message& responsePrototype) {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net streaming call");
    if (!channel) throw Engine::ArgumentNullException("channel");
    CheckRequestMetadata(options.headers);
    auto core = std::make_shared<StreamCallCore>();
    // Borrowed for the core's whole life; MoveNext creates each incoming message from it.
    core->responsePrototype_ = &responsePrototype;
    core->serverStreaming_ = request != nullptr;
    // A server-streaming call starts with its request side closed, so WriteAsync and CompleteAsync
    // throw on it.
    core->writesCompleted_ = core->serverStreaming_;
    if (options.cancellationToken.IsCancellationRequested()) {
        core->end_ = CancelledEnd();
        return core;
    }
    auto transport = std::make_shared<StreamTransport>();
    ApplyCallOptions(transport->context, options);
    transport->owner = core;
    transport->self = transport;
    core->transport_ = transport;
    InFlightGrpcCalls::Instance().Track(transport);

    grpc::TemplatedGenericStub<Message, Message> stub(channel);
    // This only binds the reactor. Nothing is sent before StartCall, which leaves room to add the
    // hold and queue the first write.
    stub.PrepareBidiStreamingCall(&transport->context, path, grpc::StubOptions(), transport.get());
    // Added before StartCall, so the call cannot reach OnDone while the main thread may still
    // start reads or writes.
    transport->AddHold();
    if (request) {
        // gRPC reads the message after Start has returned, when the caller's object may be gone.
        transport->request = CloneMessage(*request);
        transport->internalWrite = true;
        // Sends the message and closes the request side in one operation, so no separate
        // StartWritesDone follows.
        transport->StartWriteLast(transport->request.get(), grpc::WriteOptions());
    }
    transport->StartCall();

    if (options.cancellationToken.CanBeCanceled()) {
        std::weak_ptr<StreamCallCore> weak = core;
        core->registration_ = options.cancellationToken.Register([weak] {
            if (auto core = weak.lock()) core->CancelByCaller();
        });
    }
    return core;
}

std::exception_ptr StreamCallCore::EndError() const { return ErrorOfEnd(*end_); }

void StreamCallCore::ReleaseHold() {
    if (transport_) transport_->ReleaseHold();
}

// Works like the unary cancel, but must also give up the hold, or OnDone would not come. Posts
// still under way find end_ set and are dropped.
void StreamCallCore::CancelByCaller() {
    if (end_) return;
    const auto keep = shared_from_this();
    if (transport_) transport_->context.TryCancel();
    ReleaseHold();
    end_ = CancelledEnd();
    FailPending();
}

void StreamCallCore::Dispose() {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net streaming call");
    CancelByCaller();
}

// Settles whatever is still pending, by the kind of end. Succeeded: a read gets false, headers
// come back empty, writes fail with InvalidOperationException. Failed: each waiter gets the
// RpcException. Cancelled: each waiter is cancelled.
void StreamCallCore::FailPending() {
    const bool cancelled = end_->kind == CallEnd::Kind::Cancelled;
    // On a call that succeeded this error reaches nobody: the read and header waiters are emptied
    // below first, and writes get writeError.
    const auto error = EndError();
    if (readWaiter_ && end_->kind == CallEnd::Kind::Succeeded) {
        auto source = std::move(*readWaiter_);
        readWaiter_.reset();
        source.TrySetResult(false);
    }
    if (headersWaiter_ && end_->kind == CallEnd::Kind::Succeeded) {
        // A trailers-only answer has no header of its own.
        auto source = std::move(*headersWaiter_);
        headersWaiter_.reset();
        source.TrySetResult(Metadata{});
    }
    // A write the call did not take, on a call that ended well, failed all the same.
    const auto writeError = end_->kind == CallEnd::Kind::Succeeded
                                ? std::make_exception_ptr(Engine::InvalidOperationException("The call has already ended."))
                                : error;
    FailWaiter(writeWaiter_, writeError, cancelled);
    FailWaiter(writesDoneWaiter_, writeError, cancelled);
    FailWaiter(readWaiter_, error, cancelled);
    FailWaiter(headersWaiter_, error, cancelled);
}

void StreamCallCore::HeadersArrived(std::optional<Metadata> headers) {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net streaming call");
    if (end_ || !headers) return;  // without them the end says why
    const auto keep = shared_from_this();
    // Kept for later ResponseHeadersAsync calls, which return these headers even if the call fails
    // afterwards.
    headers_ = std::move(headers);
    if (headersWaiter_) {
        auto source = std::move(*headersWaiter_);
        headersWaiter_.reset();
        source.TrySetResult(*headers_);
    }
}

void StreamCallCore::MessageArrived(std::shared_ptr<Message> message) {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net streaming call");
    if (end_) return;
    const auto keep = shared_from_this();
    // Stays readable through Current() until the next message replaces it, also after the stream
    // has ended.
    current_ = std::move(message);
    if (readWaiter_) {
        auto source = std::move(*readWaiter_);
        readWaiter_.reset();
        source.TrySetResult(true);
    }
}

// The usual road to the end of a stream. After two messages, the third MoveNext starts a read that
// fails, this releases the hold, OnDone runs, and Finish completes that read with false or the
// error. Unless the call is cancelled or dropped, the end is therefore not reported before a read
// has failed.
void StreamCallCore::ReadsEnded() {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net streaming call");
    readsEnded_ = true;
    // The read in waiting learns how the call ended from Finish.
    ReleaseHold();
}

void StreamCallCore::WriteDone(bool ok) {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net streaming call");
    if (end_ || !ok) return;  // a failed write learns why from Finish
    const auto keep = shared_from_this();
    // gRPC is done with the message, so the clone can be freed.
    if (transport_) transport_->writeBuffer.reset();
    if (writeWaiter_) {
        auto source = std::move(*writeWaiter_);
        writeWaiter_.reset();
        source.TrySetResult();
    }
}

void StreamCallCore::WritesDoneDone(bool ok) {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net streaming call");
    if (end_ || !ok) return;
    const auto keep = shared_from_this();
    if (writesDoneWaiter_) {
        auto source = std::move(*writesDoneWaiter_);
        writesDoneWaiter_.reset();
        source.TrySetResult();
    }
}

void StreamCallCore::Finish(CallEnd end) {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net streaming call");
    if (end_) return;
    const auto keep = shared_from_this();
    registration_.Dispose();
    end_ = std::move(end);
    FailPending();
}

Engine::Task<bool> StreamCallCore::MoveNext() {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net streaming call");
    // Checked before end_, because gRPC allows one outstanding read and there is a single waiter
    // slot.
    if (readWaiter_) throw Engine::InvalidOperationException("Only one read can be pending at a time.");
    if (end_) {
        if (end_->kind == CallEnd::Kind::Succeeded) return Engine::Tasks::FromResult(false);
        if (end_->kind == CallEnd::Kind::Cancelled) return Engine::Tasks::FromCanceled<bool>();
        return Engine::Tasks::FromException<bool>(EndError());
    }
    readWaiter_.emplace();
    auto task = readWaiter_->GetTask();
    // With reads ended or the hold released no read may start; the waiter just added is then
    // completed by Finish.
    if (!readsEnded_ && !transport_->holdReleased) {
        // A new message for each read, since the previous one may still be shared through
        // Current().
        transport_->readBuffer.reset(responsePrototype_->New());
        transport_->StartRead(transport_->readBuffer.get());
    }
    return task;
}

Engine::Task<void> StreamCallCore::WriteAsync(const Message& message) {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net streaming call");
    // Misuse throws directly and is tested before end_, while a call that has ended is reported
    // through the returned task.
    if (writesCompleted_) throw Engine::InvalidOperationException("Request stream has already been completed.");
    if (writeWaiter_) throw Engine::InvalidOperationException("Only one write can be pending at a time.");
    if (end_) {
        if (end_->kind == CallEnd::Kind::Cancelled) return Engine::Tasks::FromCanceled<void>();
        if (end_->kind == CallEnd::Kind::Failed) return Engine::Tasks::FromException<void>(EndError());
        return Engine::Tasks::FromException<void>(
            std::make_exception_ptr(Engine::InvalidOperationException("The call has already ended.")));
    }
    writeWaiter_.emplace();
    auto task = writeWaiter_->GetTask();
    // After the reads ended the call is ending; the write waits for the end and fails with it.
    if (!transport_->holdReleased) {
        // Cloned so the caller may change or destroy the message before the write completes.
        transport_->writeBuffer = CloneMessage(message);
        transport_->StartWrite(transport_->writeBuffer.get());
    }
    return task;
}

Engine::Task<void> StreamCallCore::CompleteAsync() {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net streaming call");
    if (writesCompleted_) throw Engine::InvalidOperationException("Request stream has already been completed.");
    // Set before end_ is looked at, so a second CompleteAsync throws even on an ended call.
    writesCompleted_ = true;
    if (end_) {
        if (end_->kind == CallEnd::Kind::Cancelled) return Engine::Tasks::FromCanceled<void>();
        if (end_->kind == CallEnd::Kind::Failed) return Engine::Tasks::FromException<void>(EndError());
        return Engine::Tasks::CompletedTask();
    }
    writesDoneWaiter_.emplace();
    auto task = writesDoneWaiter_->GetTask();
    // If the hold is gone nothing is started, and Finish settles the waiter.
    if (!transport_->holdReleased) transport_->StartWritesDone();
    return task;
}

Engine::Task<Metadata> StreamCallCore::ResponseHeadersAsync() {
    ENGINE_ASSERT_MAIN_THREAD("Brivel::Net streaming call");
    // Tested before end_, so headers that arrived stay available after a failure or cancel.
    if (headers_) return Engine::Tasks::FromResult(*headers_);
    if (end_) {
        if (end_->kind == CallEnd::Kind::Succeeded) return Engine::Tasks::FromResult(Metadata{});
        if (end_->kind == CallEnd::Kind::Cancelled) return Engine::Tasks::FromCanceled<Metadata>();
        return Engine::Tasks::FromException<Metadata>(EndError());
    }
    if (!headersWaiter_) headersWaiter_.emplace();
    return headersWaiter_->GetTask();
}

Net::Status StreamCallCore::GetStatus() const {
    if (!end_) throw Engine::InvalidOperationException("The call has not ended yet.");
    return end_->status;
}

Metadata StreamCallCore::GetTrailers() const {
    if (!end_) throw Engine::InvalidOperationException("The call has not ended yet.");
    return end_->trailers;
}

}  // namespace Brivel::Net::Detail
