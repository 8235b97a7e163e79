#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/user/IClearable.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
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
    // the screen starts closing. Callers need not wait.
    Engine::Task<void> Open(std::string postId, std::int64_t likeCount, GetDisposable getDisposable, OnSelect onSelect,
                            OnClose onClose);
    // The next page, cancelled when the screen goes; nothing without a screen.
    void MoreLoad(const std::string& postId);
    // Closes the open screen with its transition.
    void Clear() override;
    void Dispose();

    // The open screen, or null.
    UI::UserListView* View() const { return likeListView.Get(); }
    // "{0} いいね" with the count, bounded at 0 below.
    static std::string CountText(std::int64_t likeCount);

private:
    const Engine::Guid id;
    LayerHandler& layerHandler;
    [[maybe_unused]] const User::IReadOnlyUserModel& userModel;
    Model& model;
    Engine::ObjectRef<UI::UserListView> likeListView;
    OnSelect onSelect;
    Engine::CompositeDisposable disposable;
    Engine::SerialDisposable viewDisposable;
    // Cancelled when the open screen goes.
    Engine::CancellationTokenSource viewCancel;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::LikeList
