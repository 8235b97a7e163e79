#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "localserver/RpcScript.h"

namespace NotificationTesting {

// Like a list whose end shows again once the loading row leaves it: it asks the model for the
// next page right then, while the listener lives.
template <class Model, class Rows>
class PagingListener {
public:
    PagingListener(Model& model, const Rows& rows) {
        listening.Add(rows.ObserveRemove().Subscribe([this, &model](const auto& removed) {
            if (dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem::Data*>(removed.Value.get()))
                asks.push_back(model.LoadMore(Engine::CancellationToken::None()));
        }));
    }
    ~PagingListener() { listening.Dispose(); }

private:
    std::vector<Engine::Task<void>> asks;
    Engine::CompositeDisposable listening;
};

// The offset of every page request the server received, in order.
template <class Request>
std::vector<std::string> OffsetsOfPageCalls(const LocalServer::RpcScript& script, const std::string& method) {
    std::vector<std::string> offsets;
    for (const auto& call : script.CallsOf(method)) {
        Request sent;
        sent.CopyFrom(*call.request);
        offsets.push_back(sent.offset_id());
    }
    return offsets;
}

}  // namespace NotificationTesting
