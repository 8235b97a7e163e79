#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/news.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class IMasterHandler;
}

namespace Tamsine::Notification {

// The news tab and the news pop-up's items. Main thread.
class NewsModel : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    NewsModel(ClientGetter getClient, const IMasterHandler& masterHandler)
        : getClient(std::move(getClient)), masterHandler(masterHandler) {}
    NewsModel(const NewsModel&) = delete;
    NewsModel& operator=(const NewsModel&) = delete;

    // The item with that id from the server while it is published; none when the server answers
    // otherwise, the call fails, no session exists or the model is disposed meanwhile. The call's
    // errors go to the error processor.
    Engine::Task<std::optional<pb::NewsInfo>> LoadNewsInfo(std::string newsId);

    // Ends the calls under way; later calls answer none.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }

private:
    ClientGetter getClient;
    const IMasterHandler& masterHandler;
    bool disposed = false;
    Engine::CancellationTokenSource allCts;
};

}  // namespace Tamsine::Notification
