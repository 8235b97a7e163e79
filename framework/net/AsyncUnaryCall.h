#pragma once

#include <memory>
#include <utility>

#include "engine/tasks/Task.h"
#include "framework/net/GrpcCallCore.h"

namespace Brivel::Net {

// A started unary call. Copies share the call; when the last one goes and nobody awaits its
// response any more, a call still running is cancelled. Main-thread object.
template <class TResponse>
class AsyncUnaryCall {
public:
    explicit AsyncUnaryCall(std::shared_ptr<Detail::UnaryCallCore> core) : core_(std::move(core)) {}

    // The response; fails with RpcException, ends Canceled when our token fired or on Dispose.
    // The call lives on while the task waits, so a caller may let go of the handle itself.
    Engine::Task<std::shared_ptr<TResponse>> ResponseAsync() const { return Typed(core_, core_->ResponseAsync()); }
    // The response header (the initial metadata), once the call has ended.
    Engine::Task<Metadata> ResponseHeadersAsync() const { return core_->ResponseHeadersAsync(); }
    // InvalidOperationException while the call runs.
    Net::Status GetStatus() const { return core_->GetStatus(); }
    Metadata GetTrailers() const { return core_->GetTrailers(); }
    bool HasEnded() const { return core_->HasEnded(); }
    // Cancels a call still running; it ends as cancelled.
    void Dispose() const { core_->Dispose(); }

private:
    static Engine::Task<std::shared_ptr<TResponse>> Typed(std::shared_ptr<Detail::UnaryCallCore> keep,
                                                          Engine::Task<std::shared_ptr<google::protobuf::Message>> task) {
        co_return std::static_pointer_cast<TResponse>(co_await task);
    }

    std::shared_ptr<Detail::UnaryCallCore> core_;
};

}  // namespace Brivel::Net
