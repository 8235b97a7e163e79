#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/user/IClearable.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class LayerHandler;
namespace Chat {
class IGrpcChatClient;
}
namespace User {
class UserActivityModel;
class IReadOnlyUserModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::TalkList {

class Model;

// The talk list: the rooms of the signed-in user and the message requests. Main thread.
class Presenter final : public User::IClearable {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using GetDisposable = std::function<Engine::Disposable()>;

    // Everything is borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel, Model& model,
              User::UserActivityModel& activityModel, GetClient getClient);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the list and holds the scope from getDisposable until it closes. A second opening
    // while open keeps the list and its scope. Ignored once disposed.
    Engine::Task<void> Open(GetDisposable getDisposable);
    // Reloads the open list.
    Engine::Task<void> ReloadView();
    // Closes the open list and ends its scope.
    void Clear() override;
    // The back button's close, the same as Clear.
    void Close() { Clear(); }

    bool IsOpen() const { return openState.IsOpen(); }
    // A tapped talk: the partner's mid and the room id; completes on Dispose.
    Engine::Rx::Observable<std::pair<std::string, std::string>> SelectUserObs() const { return selectUserSubject; }
    // The chat stream the open list owns, or null.
    const std::shared_ptr<Chat::IGrpcChatClient>& ChatClient() const { return chatClient; }
    // Fires each time an open list ends; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

    void Dispose();

private:
    // Puts the presenter's own fields back to closed.
    void ResetList();
    const Engine::Guid id;
    [[maybe_unused]] LayerHandler& layerHandler;
    [[maybe_unused]] const User::IReadOnlyUserModel& userModel;
    [[maybe_unused]] Model& model;
    [[maybe_unused]] User::UserActivityModel& activityModel;
    [[maybe_unused]] GetClient getClient;
    Engine::Rx::Subject<std::pair<std::string, std::string>> selectUserSubject;
    std::shared_ptr<Chat::IGrpcChatClient> chatClient;
    ScreenOpenState openState{[this] { ResetList(); }};
};

}  // namespace Tamsine::TalkList
