#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/chat/IGrpcChatClient.h"
#include "proto/auth.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine::Chat {

// Keeps ChatService/ChatStream open: one send queue written one request at a time, every response
// published unchanged, a restart when the stream breaks, falls silent for two minutes or the
// access token changes, and at most three quick starts before a ten-second pause. The stream lives
// while an owner holds a reference. Main-thread object, made by Create.
class GrpcChatClient final : public IGrpcChatClient, public std::enable_shared_from_this<GrpcChatClient> {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    static constexpr double KeepAliveCheckIntervalSeconds = 10;
    static constexpr double KeepAliveExpiredSeconds = 120;
    static constexpr double ReconnectSeconds = 10;
    static constexpr double QuickRestartSeconds = 5;
    static constexpr int MaxRetryCount = 3;
    // Idle time after which a client keep-alive is queued.
    static constexpr double ClientKeepAliveSeconds = 5;
    // Pause after each written request.
    static constexpr float WriteSpacingSeconds = 0.1f;
    // A response larger than this ends the stream unpublished (then the usual restart).
    static constexpr std::size_t MaxResponseBytes = 1 << 20;

    // Starts the stream at once; the reconnect watcher runs from the end of that first attempt,
    // however it ends. With a call at hand at once the first start is over, and its StartObs event
    // gone, before Create returns: HasStream() tells.
    static std::shared_ptr<GrpcChatClient> Create(GetClient getClient,
                                                  Engine::Rx::Observable<pb::AccessToken> accessTokenObs);
    ~GrpcChatClient() override;
    GrpcChatClient(const GrpcChatClient&) = delete;
    GrpcChatClient& operator=(const GrpcChatClient&) = delete;

    Engine::Rx::Observable<pb::ChatStreamResponse> ReceiveObs() const override;
    Engine::Rx::Observable<Engine::Rx::Unit> StartObs() const override;
    void Send(pb::ChatStreamRequest req) override;
    bool Withdraw(const pb::ChatStreamRequest& req) override;
    void AddReferenceCount() override;
    void Dispose() override;

    // For tools and tests.
    std::int32_t ReferenceCount() const;
    bool HasStream() const;
    bool IsConnecting() const;
    bool CanRetry() const;
    std::size_t QueueSize() const;

private:
    GrpcChatClient(GetClient getClient, Engine::Rx::Observable<pb::AccessToken> accessTokenObs);
    struct Core;
    std::shared_ptr<Core> core_;
};

}  // namespace Tamsine::Chat
