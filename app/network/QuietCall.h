#pragma once

#include <memory>

#include "engine/tasks/CancellationToken.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"

namespace Tamsine {

// The options of a call made in the background of a screen: no loading mark, no retry, no
// dialog, cancelled with either token. An equal call still pending is no reason to refuse one:
// a cancelled call may wait in the client's queue until the next frame, and the caller keeps
// its live calls apart itself.
struct QuietCall {
    QuietCall(Engine::CancellationToken ownerToken, Engine::CancellationToken callerToken)
        : linked(Engine::CancellationTokenSource::CreateLinkedTokenSource({ownerToken, callerToken})),
          args(std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::AllowDuplicate,
                                                                Brivel::Net::ErrorNotifyRule::Ignore, linked.Token())) {}

    // An answer to use: no error, a response, and neither token cancelled meanwhile.
    template <class Response>
    bool Accepts(const Brivel::Net::RpcResult<Response>& result) const {
        return !result.HasError() && result.Result && !linked.IsCancellationRequested();
    }

    Engine::CancellationTokenSource linked;
    std::shared_ptr<const Brivel::Net::RequestArgs> args;
};

}  // namespace Tamsine
