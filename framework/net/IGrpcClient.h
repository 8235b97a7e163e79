#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/tasks/Task.h"
#include "framework/core/IndexCounter.h"
#include "framework/net/AsyncStreamingCall.h"
#include "framework/net/IHeader.h"
#include "framework/net/RpcTable.h"

namespace Brivel::Net {

class CallInvoker;

#define BRIVEL_NET_DECLARE_RPC_CLIENT_CLASS(Service) class Service##RpcClient;
BRIVEL_NET_RPC_SERVICES(BRIVEL_NET_DECLARE_RPC_CLIENT_CLASS)
#undef BRIVEL_NET_DECLARE_RPC_CLIENT_CLASS

namespace Detail {
template <class Call>
inline constexpr bool isServerStreamingCall = false;
template <class TResponse>
inline constexpr bool isServerStreamingCall<AsyncServerStreamingCall<TResponse>> = true;
template <class Call>
inline constexpr bool isDuplexStreamingCall = false;
template <class TRequest, class TResponse>
inline constexpr bool isDuplexStreamingCall<AsyncDuplexStreamingCall<TRequest, TResponse>> = true;
}  // namespace Detail

// The call a stream factory starts over the core's invoker with the core's headers.
template <class F>
using StreamCallOf = std::invoke_result_t<F&, const std::shared_ptr<CallInvoker>&, IHeader&>;

// The client core as features see it: streams, the no-auth scope, and one client per service.
class IGrpcClient {
public:
    virtual ~IGrpcClient() = default;

    // Opens a server-streaming call once no token refresh is running and the token has been
    // checked: `func(invoker, header)` starts it over the core's intercepting invoker, with the
    // current request metadata from `header`. Ends Canceled when the core shuts down first.
    template <class F>
        requires Detail::isServerStreamingCall<StreamCallOf<F>>
    Engine::Task<StreamCallOf<F>> CreateStream(F func);
    // The same for a bidirectional-streaming call.
    template <class F>
        requires Detail::isDuplexStreamingCall<StreamCallOf<F>>
    Engine::Task<StreamCallOf<F>> CreateDuplexStream(F func);

    // While a scope is open no token refresh starts; the authorization entry still goes out.
    virtual IndexCounter::Scope NoAuthScope() = 0;

#define BRIVEL_NET_DECLARE_SERVICE_GETTER(Service) virtual Service##RpcClient& Service() = 0;
    BRIVEL_NET_RPC_SERVICES(BRIVEL_NET_DECLARE_SERVICE_GETTER)
#undef BRIVEL_NET_DECLARE_SERVICE_GETTER

protected:
    using StreamOpener = std::function<void(const std::shared_ptr<CallInvoker>& invoker, IHeader& header)>;
    // Waits until a stream may open, then calls `open` inside it; fails with what `open` throws.
    virtual Engine::Task<void> OpenStreamAsync(StreamOpener open) = 0;

private:
    template <class F>
    Engine::Task<StreamCallOf<F>> OpenStream(F func) {
        std::optional<StreamCallOf<F>> call;
        // Made before the await: g++ 12 destroys the temporaries of an awaited call twice.
        StreamOpener open = [&call, &func](const std::shared_ptr<CallInvoker>& invoker, IHeader& header) {
            call.emplace(func(invoker, header));
        };
        auto opened = OpenStreamAsync(std::move(open));
        co_await opened;
        co_return std::move(*call);
    }
};

template <class F>
    requires Detail::isServerStreamingCall<StreamCallOf<F>>
Engine::Task<StreamCallOf<F>> IGrpcClient::CreateStream(F func) {
    return OpenStream(std::move(func));
}

template <class F>
    requires Detail::isDuplexStreamingCall<StreamCallOf<F>>
Engine::Task<StreamCallOf<F>> IGrpcClient::CreateDuplexStream(F func) {
    return OpenStream(std::move(func));
}

}  // namespace Brivel::Net
