#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "proto/chat.pb.h"

namespace Tamsine::Chat {

// The signed-in user's one chat stream, shared by its owners. Main-thread object.
class IGrpcChatClient {
public:
    virtual ~IGrpcChatClient() = default;

    // Every response read from the stream, server keep-alives included, in arrival order.
    virtual Engine::Rx::Observable<pb::ChatStreamResponse> ReceiveObs() const = 0;
    // One event after each successful (re)start of the stream.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> StartObs() const = 0;
    // Appends the request to the send queue; it is written once a stream is open.
    virtual void Send(pb::ChatStreamRequest req) = 0;
    // Takes back a queued request that is still unwritten and equal to `req`; false when none is.
    virtual bool Withdraw(const pb::ChatStreamRequest& req) = 0;
    virtual void AddReferenceCount() = 0;
    // Removes one owner; the last one shuts the client down.
    virtual void Dispose() = 0;
};

}  // namespace Tamsine::Chat
