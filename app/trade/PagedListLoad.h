#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::Trade {

// Where a list the server answers page by page stands, and the one reload that a change of its
// settings during a page asks for. Main thread.
struct PagedListState {
    Engine::Rx::ReactiveProperty<bool> isLoading{false};
    std::string offsetId;
    bool hasNext = true;
    // A reload asked for while a page loads, with the token it was asked with.
    std::optional<Engine::CancellationToken> pendingReload;
};

// What one list does with its pages: empty its rows, send the page after `offsetId`, and take an
// answered page in (the cursor included). `addRows` may dispose the list's owner.
template <class Response>
struct PagedListSource {
    std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()> getClient;
    std::function<void()> clearRows;
    std::function<Engine::Task<Brivel::Net::RpcResult<Response>>(Brivel::Net::IGrpcClient& client,
                                                                  std::shared_ptr<const Brivel::Net::RequestArgs> args)>
        sendPage;
    std::function<void(const Response& page)> addRows;
};

// Loads the next page, or the list from its start when `init`. While a page loads, a further
// next-page ask is dropped and a reload is kept: it replaces that page's rows and is sent when the
// page ends. `alive` turns false when the owner goes; `ownerToken` is the owner's own cancellation.
template <class Response>
Engine::Task<void> LoadPagedList(std::shared_ptr<bool> alive, PagedListState* state, PagedListSource<Response> source,
                                 bool init, Engine::CancellationToken token, Engine::CancellationToken ownerToken) {
    if (!*alive) co_return;
    if (state->isLoading.Value()) {
        // The rows of the running page belong to the old settings: the reload must not be lost.
        if (init) state->pendingReload = token;
        co_return;
    }
    // The reload that replaces a page is sent from inside that page's answer, while the client
    // still holds the answered call: with the same settings it would be refused as its duplicate.
    bool replacesAnsweredPage = false;
    while (true) {
        state->isLoading.SetValue(true);
        if (init) {
            source.clearRows();
            state->hasNext = true;
            state->offsetId.clear();
        }
        std::shared_ptr<Brivel::Net::IGrpcClient> client = source.getClient ? source.getClient() : nullptr;
        if (state->hasNext && client && !token.IsCancellationRequested()) {
            auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({token, ownerToken});
            const auto flags = replacesAnsweredPage
                                   ? Brivel::Net::RequestFlag::Default | Brivel::Net::RequestFlag::AllowDuplicate
                                   : Brivel::Net::RequestFlag::Default;
            auto args = std::make_shared<const Brivel::Net::RequestArgs>(flags, linked.Token());
            Engine::Task<Brivel::Net::RpcResult<Response>> sending = source.sendPage(*client, std::move(args));
            const auto result = co_await sending;
            if (!*alive) co_return;
            // A reload asked for meanwhile replaces this page.
            if (!state->pendingReload && !result.HasError() && result.Result && !linked.IsCancellationRequested()) {
                source.addRows(*result.Result);
                if (!*alive) co_return;
            }
        }
        if (!state->pendingReload) break;
        token = *state->pendingReload;
        state->pendingReload.reset();
        init = true;
        replacesAnsweredPage = true;
    }
    state->isLoading.SetValue(false);
}

}  // namespace Tamsine::Trade
