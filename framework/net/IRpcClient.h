#pragma once

#include <cstdint>
#include <memory>

#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/IRequest.h"
#include "framework/net/Metadata.h"

namespace Brivel::Net {

// What the client core asks of a per-service client, in this order.
class IRpcClient {
public:
    virtual ~IRpcClient() = default;

    // The id of every newly accepted request, after the request is stored and its caller's
    // awaitable exists.
    virtual Engine::Rx::Observable<std::uint64_t> RegisterIdObservable() = 0;
    // Answers every pending request with a cancellation named by its own RPC name.
    virtual void Clear() = 0;
    virtual bool Has(std::uint64_t id) = 0;
    // Null and false when no registry holds the id.
    virtual bool TryGetRequest(std::uint64_t id, std::shared_ptr<IRequest>& result) = 0;
    // Ends a request whose response was delivered; false for an id it does not hold.
    virtual bool Finish(std::uint64_t id) = 0;
    // Answers every pending request whose token is cancelled.
    virtual void CheckCancel() = 0;
    // Sends the request and delivers its response to the waiting caller before it completes with
    // the header and trailer; fails with the call's exception; two empty metadata for an id it
    // does not hold.
    virtual Engine::Task<ResponseMetadata> InvokeAsync(std::uint64_t id) = 0;
    // Delivers `e` to the request's caller and forgets it; false for an id it does not hold.
    virtual bool FinishError(std::uint64_t id, std::shared_ptr<const GrpcClientException> e) = 0;
};

}  // namespace Brivel::Net
