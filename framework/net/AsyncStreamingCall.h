#pragma once

#include <memory>
#include <utility>

#include "engine/tasks/Task.h"
#include "framework/net/GrpcCallCore.h"

namespace Brivel::Net {

// The messages a streaming call receives, read one at a time.
template <class TResponse>
class AsyncStreamReader {
public:
    explicit AsyncStreamReader(std::shared_ptr<Detail::StreamCallCore> core) : core_(std::move(core)) {}

    // True with the next message in Current(); false at the end of a call that ended well.
    // Fails with RpcException when the call failed; ends Canceled when we cancelled it. One read
    // at a time: InvalidOperationException while one is pending.
    Engine::Task<bool> MoveNext() const { return core_->MoveNext(); }
    std::shared_ptr<TResponse> Current() const { return std::static_pointer_cast<TResponse>(core_->Current()); }

private:
    std::shared_ptr<Detail::StreamCallCore> core_;
};

// The messages a duplex call sends, one write at a time, then CompleteAsync.
template <class TRequest>
class ClientStreamWriter {
public:
    explicit ClientStreamWriter(std::shared_ptr<Detail::StreamCallCore> core) : core_(std::move(core)) {}

    Engine::Task<void> WriteAsync(const TRequest& message) const { return core_->WriteAsync(message); }
    Engine::Task<void> CompleteAsync() const { return core_->CompleteAsync(); }

private:
    std::shared_ptr<Detail::StreamCallCore> core_;
};

// Shared by the two streaming call handles. Copies share the call; when the last one goes, a
// call still running is cancelled. Main-thread objects.
class StreamingCallBase {
public:
    // No call: what an empty task handle reads as. Only a started call may be used.
    StreamingCallBase() = default;
    explicit StreamingCallBase(std::shared_ptr<Detail::StreamCallCore> core) : core_(std::move(core)) {}

    Engine::Task<Metadata> ResponseHeadersAsync() const { return core_->ResponseHeadersAsync(); }
    // InvalidOperationException while the call runs.
    Net::Status GetStatus() const { return core_->GetStatus(); }
    Metadata GetTrailers() const { return core_->GetTrailers(); }
    bool HasEnded() const { return core_->HasEnded(); }
    void Dispose() const { core_->Dispose(); }

protected:
    std::shared_ptr<Detail::StreamCallCore> core_;
};

template <class TResponse>
class AsyncServerStreamingCall : public StreamingCallBase {
public:
    using StreamingCallBase::StreamingCallBase;
    AsyncStreamReader<TResponse> ResponseStream() const { return AsyncStreamReader<TResponse>(core_); }
};

template <class TRequest, class TResponse>
class AsyncDuplexStreamingCall : public StreamingCallBase {
public:
    using StreamingCallBase::StreamingCallBase;
    ClientStreamWriter<TRequest> RequestStream() const { return ClientStreamWriter<TRequest>(core_); }
    AsyncStreamReader<TResponse> ResponseStream() const { return AsyncStreamReader<TResponse>(core_); }
};

}  // namespace Brivel::Net
