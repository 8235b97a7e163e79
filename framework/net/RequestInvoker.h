#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"
#include "framework/net/ErrorNotifyRule.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/IRequest.h"
#include "framework/net/IRpcClient.h"
#include "framework/net/Metadata.h"

namespace Brivel {
class DecorationLogger;
}

namespace Brivel::Net {

// The client core's record of one send of one request: made when the request's turn comes,
// dropped when the core has handled the outcome. Shared, because a send the core has let go of
// (a clear) still runs on until its call ends. Main-thread object.
class RequestInvoker : public std::enable_shared_from_this<RequestInvoker> {
public:
    RequestInvoker(std::uint64_t id, std::shared_ptr<IRequest> request, std::shared_ptr<IRpcClient> client,
                   std::shared_ptr<DecorationLogger> logger);
    RequestInvoker(const RequestInvoker&) = delete;
    RequestInvoker& operator=(const RequestInvoker&) = delete;

    // Each subscription makes one send and yields Id once when it has ended, then completes: at
    // once, inside Subscribe, for a request whose token is already cancelled (nothing is sent);
    // otherwise when the call's completion reaches the main thread, after the registry has
    // delivered its response to the caller.
    Engine::Rx::Observable<std::uint64_t> InvokeObservable();
    // Classifies the failure of the send into Exception, Successful and ControllableError.
    void CatchException(const std::exception_ptr& e);
    // Ends the request whose response was delivered.
    bool Finish();

    // The request wants the loading flag.
    bool DisplayLoading() const;
    // Ignore without a request.
    Net::ErrorNotifyRule NotifyRule() const;

    const std::uint64_t Id;
    Metadata HeaderMetadata;
    Metadata TrailerMetadata;
    // The send ended: on success, and on a cancellation found while the call ran.
    bool Successful = false;
    std::shared_ptr<const GrpcClientException> Exception;
    bool ControllableError = false;

private:
    Engine::Task<void> Send(Engine::Rx::Observer<std::uint64_t> observer);

    std::shared_ptr<IRequest> request;
    std::shared_ptr<IRpcClient> client;
    std::shared_ptr<DecorationLogger> logger;
};

}  // namespace Brivel::Net
