#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/user/IClearable.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace User {
class IReadOnlyUserModel;
}
namespace UI {
class UserListView;
}
}  // namespace Tamsine

namespace Tamsine::LikeList {

class Model;

// Shows the users who liked a post in the shared user list screen. Main thread.
class Presenter final : public User::IClearable {
public:
    using GetDisposable = std::function<Engine::Disposable()>;
    using OnSelect = std::function<void(const std::string&)>;
    using OnClose = std::function<void()>;

    static constexpr const char* Title = "いいね";
    static constexpr const char* CountFormat = "{0} いいね";

    // Everything is borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel, Model& model);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the likers of the post with the caller's like count; an open list is reused for it,
    // moved to the front and shown from the top. getDisposable (may be empty) gives what lives as
    // long as the screen; onSelect gets the mid of a tapped row; onClose (may be empty) runs when
    // the screen starts closing. Callers need not wait. Ignored once disposed.
    Engine::Task<void> Open(std::string postId, std::int64_t likeCount, GetDisposable getDisposable = {},
                            OnSelect onSelect = {}, OnClose onClose = {});
    bool IsOpen() const { return openState.IsOpen(); }
    // The post and the count of the current opening; empty and 0 when closed.
    const std::string& PostId() const { return postId; }
    std::int64_t LikeCount() const { return likeCount; }
    // The next page, cancelled when the screen goes; nothing without a screen.
    void MoreLoad(const std::string& postId);
    // Closes the open screen with its transition; nothing when none is open.
    void Close();
    void Clear() override { Close(); }
    // Fires each time an opening ends (closed, or replaced by a new one); completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }
    // Closes the open screen and ends every subscription.
    void Dispose();

    // The open screen, or null.
    UI::UserListView* View() const;
    // "{0} いいね" with the count, bounded at 0 below.
    static std::string CountText(std::int64_t likeCount);

private:
    // Lets the screen go: its subscriptions, the page it loads and the callers' scopes. False when
    // a released scope destroyed the presenter.
    bool ForgetView();

    const Engine::Guid id;
    LayerHandler& layerHandler;
    [[maybe_unused]] const User::IReadOnlyUserModel& userModel;
    Model& model;
    Engine::ObjectRef<UI::UserListView> likeListView;
    OnSelect onSelect;
    std::string postId;
    std::int64_t likeCount = 0;
    Engine::CompositeDisposable disposable;
    // The subscriptions of the current opening.
    Engine::SerialDisposable viewDisposable;
    // What lives as long as the open screen (the callers' scopes).
    std::shared_ptr<Engine::CompositeDisposable> screenScopes = std::make_shared<Engine::CompositeDisposable>();
    // Cancelled when the open screen goes.
    Engine::CancellationTokenSource viewCancel;
    // Counts openings: one that a later opening overtook while it waited stops.
    std::uint64_t openCount = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Declared last: its ending may run the callers' code, after everything above is set.
    ScreenOpenState openState{[this] {
        postId.clear();
        likeCount = 0;
    }};
};

}  // namespace Tamsine::LikeList
