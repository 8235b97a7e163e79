/*
 * Generates a whole client class for each service from its RPC table by the X-macro technique.
 * BRIVEL_NET_RPCS_<Service> applies a macro of four arguments to each RPC row, and the small
 * macros below each supply the text one row adds to a declaration, an initializer list or a
 * function body. The DECLARE macro belongs in the service's header and the DEFINE macro in exactly
 * one source file, otherwise the members would be defined twice. All registries of a client share
 * its registerIdSubject, which RegisterIdObservable hands out.
 */
#pragma once

//
// The one template every per-service client follows, written out per service from RpcTable.h:
//   <Service>RpcClient(invoker, logger)  one registry per unary RPC, named "<Service>RpcClient.<Rpc>"
//   <Rpc>Async(request, args)            what the RPC's registry's AddRequest returns
//   the IRpcClient operations            asking the registries in declaration order
//
// A client sends nothing of its own accord; the core asks it to (InvokeAsync), and then the call
// goes through the invoker with the request's token and no headers or deadline of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/CallInvoker.h"
#include "framework/net/GrpcRequest.h"
#include "framework/net/IRpcClient.h"
#include "framework/net/RpcTable.h"

namespace Brivel {
// Declared in Brivel, not Brivel::Net, because name lookup from the inner namespace finds it
// there. A forward declaration is enough, as only shared_ptrs to it are passed around here.
class DecorationLogger;
}

// The default for args stands only in this declaration; C++ does not allow the out-of-class
// definition to repeat it.
#define BRIVEL_NET_RPC_CLIENT_METHOD(Service, Rpc, Req, Resp) \
    Engine::Task<RpcResult<Resp>> Rpc##Async(Req request, std::shared_ptr<const RequestArgs> args = nullptr);
// One registry per RPC. The class places these fields after registerIdSubject and client, and
// members are constructed in declaration order, so the subject already exists when each registry's
// constructor receives it. Moving the subject below them would pass on an object not yet
// constructed.
#define BRIVEL_NET_RPC_CLIENT_FIELD(Service, Rpc, Req, Resp) GrpcRequest<Req, Resp> Rpc##Item;

// The class of one service, inside namespace Brivel::Net.
#define BRIVEL_NET_DECLARE_RPC_CLIENT(Service)                                                              \
    class Service##RpcClient final : public IRpcClient {                                                    \
    public:                                                                                                 \
        Service##RpcClient(std::shared_ptr<CallInvoker> invoker, std::shared_ptr<DecorationLogger> logger); \
        Service##RpcClient(const Service##RpcClient&) = delete;                                             \
        Service##RpcClient& operator=(const Service##RpcClient&) = delete;                                  \
                                                                                                            \
        BRIVEL_NET_RPCS_##Service(BRIVEL_NET_RPC_CLIENT_METHOD)                                             \
                                                                                                            \
        Engine::Rx::Observable<std::uint64_t> RegisterIdObservable() override;                              \
        void Clear() override;                                                                              \
        bool Has(std::uint64_t id) override;                                                                \
        bool TryGetRequest(std::uint64_t id, std::shared_ptr<IRequest>& result) override;                   \
        bool Finish(std::uint64_t id) override;                                                             \
        void CheckCancel() override;                                                                        \
        Engine::Task<ResponseMetadata> InvokeAsync(std::uint64_t id) override;                              \
        bool FinishError(std::uint64_t id, std::shared_ptr<const GrpcClientException> e) override;          \
                                                                                                            \
    private:                                                                                                \
        Engine::Rx::Subject<std::uint64_t> registerIdSubject;                                               \
        std::shared_ptr<CallInvoker> client;                                                                \
        BRIVEL_NET_RPCS_##Service(BRIVEL_NET_RPC_CLIENT_FIELD)                                              \
    };

// The leading comma lets the rows follow client(...) in the initializer list. The logger is
// copied, not moved, because each later row needs it too. For SandboxService, a row named Ping
// would give the name "SandboxServiceRpcClient.Ping" and the path "/pb.SandboxService/Ping".
#define BRIVEL_NET_RPC_CLIENT_INIT(Service, Rpc, Req, Resp) \
    , Rpc##Item(logger, #Service "RpcClient." #Rpc, registerIdSubject, "/pb." #Service "/" #Rpc)
// Hands the request to the registry and returns its task; the invoker is not touched here, as it
// comes into play only in InvokeAsync.
#define BRIVEL_NET_RPC_CLIENT_ASYNC(Service, Rpc, Req, Resp)                                                      \
    Engine::Task<RpcResult<Resp>> Service##RpcClient::Rpc##Async(Req request, std::shared_ptr<const RequestArgs> args) { \
        return Rpc##Item.AddRequest(std::move(request), std::move(args));                                          \
    }
// Used for every row without an early exit, so Clear reaches all registries. The body macros from
// here on rely on the names id, result, client and e of the function they expand in; renaming one
// there breaks them.
#define BRIVEL_NET_RPC_CLIENT_CLEAR(Service, Rpc, Req, Resp) Rpc##Item.Clear();
// Returns at the first registry that knows the id. When none does, control falls out of the rows
// to the return false written after them.
#define BRIVEL_NET_RPC_CLIENT_HAS(Service, Rpc, Req, Resp) \
    if (Rpc##Item.Has(id)) return true;
// On a miss in every registry the enclosing function sets result to nullptr, so a caller never
// keeps an older request by mistake.
#define BRIVEL_NET_RPC_CLIENT_TRY_GET(Service, Rpc, Req, Resp) \
    if (Rpc##Item.TryGetRequest(id, result)) return true;
// Stops at the first registry that reports true, so the later ones are not asked to finish the
// same id.
#define BRIVEL_NET_RPC_CLIENT_FINISH(Service, Rpc, Req, Resp) \
    if (Rpc##Item.Finish(id)) return true;
// Like Clear, this visits every registry, since no id narrows the search.
#define BRIVEL_NET_RPC_CLIENT_CHECK_CANCEL(Service, Rpc, Req, Resp) Rpc##Item.CheckCancel();
// Start gives something empty when the registry does not start the id, and the next row is tried;
// otherwise its task is moved out and returned. The invoker goes in as a raw pointer, while the
// client member holds the shared ownership. If no row starts the id, InvokeAsync returns a
// completed task with empty metadata, so an unknown id is not an error.
#define BRIVEL_NET_RPC_CLIENT_INVOKE(Service, Rpc, Req, Resp) \
    if (auto started = Rpc##Item.Start(id, client.get())) return std::move(*started);
// The error is passed as a copy of the shared_ptr, because a registry that returns false leaves
// the next one still needing it.
#define BRIVEL_NET_RPC_CLIENT_FINISH_ERROR(Service, Rpc, Req, Resp) \
    if (Rpc##Item.FinishError(id, e)) return true;

// The members of one service's class, inside namespace Brivel::Net.
#define BRIVEL_NET_DEFINE_RPC_CLIENT(Service)                                                                        \
    Service##RpcClient::Service##RpcClient(std::shared_ptr<CallInvoker> invoker, std::shared_ptr<DecorationLogger> logger) \
        : client(std::move(invoker)) BRIVEL_NET_RPCS_##Service(BRIVEL_NET_RPC_CLIENT_INIT) {}                       \
                                                                                                                     \
    BRIVEL_NET_RPCS_##Service(BRIVEL_NET_RPC_CLIENT_ASYNC)                                                           \
                                                                                                                     \
    Engine::Rx::Observable<std::uint64_t> Service##RpcClient::RegisterIdObservable() { return registerIdSubject; }  \
    void Service##RpcClient::Clear() { BRIVEL_NET_RPCS_##Service(BRIVEL_NET_RPC_CLIENT_CLEAR) }                     \
    bool Service##RpcClient::Has(std::uint64_t id) {                                                                 \
        BRIVEL_NET_RPCS_##Service(BRIVEL_NET_RPC_CLIENT_HAS) return false;                                           \
    }                                                                                                                \
    bool Service##RpcClient::TryGetRequest(std::uint64_t id, std::shared_ptr<IRequest>& result) {                   \
        BRIVEL_NET_RPCS_##Service(BRIVEL_NET_RPC_CLIENT_TRY_GET) result = nullptr;                                   \
        return false;                                                                                                \
    }                                                                                                                \
    bool Service##RpcClient::Finish(std::uint64_t id) {                                                              \
        BRIVEL_NET_RPCS_##Service(BRIVEL_NET_RPC_CLIENT_FINISH) return false;                                        \
    }                                                                                                                \
    void Service##RpcClient::CheckCancel() { BRIVEL_NET_RPCS_##Service(BRIVEL_NET_RPC_CLIENT_CHECK_CANCEL) }        \
    Engine::Task<ResponseMetadata> Service##RpcClient::InvokeAsync(std::uint64_t id) {                               \
        BRIVEL_NET_RPCS_##Service(BRIVEL_NET_RPC_CLIENT_INVOKE) return Engine::Tasks::FromResult(ResponseMetadata{}); \
    }                                                                                                                \
    bool Service##RpcClient::FinishError(std::uint64_t id, std::shared_ptr<const GrpcClientException> e) {          \
        BRIVEL_NET_RPCS_##Service(BRIVEL_NET_RPC_CLIENT_FINISH_ERROR) return false;                                  \
    }
