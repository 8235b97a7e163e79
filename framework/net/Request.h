#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/rx/Subjects.h"
#include "framework/net/IRequest.h"
#include "framework/net/RpcResult.h"

namespace Brivel::Net {

// One pending call of a registry: the message as the caller gave it, its options and the stream
// its result arrives on. The caller's awaitable completes with the stream's first value.
template <class TRequest, class TResponse>
class Request final : public IRequest {
public:
    // Null options become RequestArgs::Default().
    Request(TRequest param, std::shared_ptr<const RequestArgs> args, std::string rpcName)
        : Param(std::move(param)), args_(args ? std::move(args) : RequestArgs::Default()), rpcName_(std::move(rpcName)) {}

    const std::shared_ptr<const RequestArgs>& Args() const override { return args_; }
    const std::string& RpcName() const override { return rpcName_; }

    const TRequest Param;
    Engine::Rx::Subject<RpcResult<TResponse>> Observable;

private:
    std::shared_ptr<const RequestArgs> args_;
    std::string rpcName_;
};

}  // namespace Brivel::Net
