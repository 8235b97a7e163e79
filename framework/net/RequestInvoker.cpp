/*
 * Runs one send of a request and records how it ended. InvokeObservable clears the outcome fields
 * and starts Send, which awaits the client, then stores the metadata or has the failure
 * classified. The id is emitted only after that, so a subscriber can read the outcome fields as
 * soon as it arrives.
 */
#include "framework/net/RequestInvoker.h"

#include <utility>

#include "engine/rx/Factories.h"
#include "framework/net/SendFailure.h"

namespace Brivel::Net {

RequestInvoker::RequestInvoker(std::uint64_t id, std::shared_ptr<IRequest> request, std::shared_ptr<IRpcClient> client,
                               std::shared_ptr<DecorationLogger> logger)
    : Id(id), request(std::move(request)), client(std::move(client)), logger(std::move(logger)) {}

Engine::Rx::Observable<std::uint64_t> RequestInvoker::InvokeObservable() {
    return Engine::Rx::Create<std::uint64_t>([self = shared_from_this()](const Engine::Rx::Observer<std::uint64_t>& observer) {
        // Each subscription starts from a blank outcome; otherwise a second send that succeeds
        // would still show the first one's error.
        self->Exception = nullptr;
        self->ControllableError = false;
        self->Successful = false;
        if (self->request->Args()->CancellationToken.IsCancellationRequested()) {
            self->Exception = GrpcClientException::CreateCancel(self->request->RpcName());
            observer.OnNext(self->Id);
            observer.OnCompleted();
            return;
        }
        self->Send(observer).Forget();
    });
}

Engine::Task<void> RequestInvoker::Send(Engine::Rx::Observer<std::uint64_t> observer) {
    // Keeps the object alive across the await: the coroutine itself holds only `this`, and the
    // core may drop its reference meanwhile.
    const auto self = shared_from_this();
    std::exception_ptr failure;
    try {
        auto metadata = co_await client->InvokeAsync(Id);
        HeaderMetadata = std::move(metadata.Header);
        TrailerMetadata = std::move(metadata.Trailer);
        Successful = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) CatchException(failure);
    observer.OnNext(Id);
    observer.OnCompleted();
}

void RequestInvoker::CatchException(const std::exception_ptr& e) {
    // Net:: selects the free function; the bare name would find this member.
    const auto failure = Net::CatchException(e, Id, *request);
    Exception = failure.Exception;
    Successful = failure.Successful;
    ControllableError = failure.ControllableError;
}

bool RequestInvoker::Finish() { return client->Finish(Id); }

bool RequestInvoker::DisplayLoading() const { return request && request->Args() && request->Args()->DisplayLoading(); }

Net::ErrorNotifyRule RequestInvoker::NotifyRule() const {
    return request && request->Args() ? request->Args()->ErrorNotifyRule : Net::ErrorNotifyRule::Ignore;
}

}  // namespace Brivel::Net
