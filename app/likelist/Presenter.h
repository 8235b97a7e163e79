#pragma once

#include <cstdint>
#include <string>

#include "app/user/IClearable.h"
#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace User {
class IReadOnlyUserModel;
}
}  // namespace Tamsine

namespace Tamsine::LikeList {

class Model;

// The list of users who liked a post. Main thread.
class Presenter final : public User::IClearable {
public:
    // Everything is borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel, Model& model);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the likes of that post, replacing an open list; an empty post id opens nothing. A
    // negative count shows as 0. Ignored once disposed.
    Engine::Task<void> Open(const std::string& postId, std::int64_t likeCount);
    bool IsOpen() const { return isOpen; }
    const std::string& PostId() const { return postId; }
    std::int64_t LikeCount() const { return likeCount; }

    // Closes the open list; ClosedObservable tells it.
    void Close();
    void Clear() override { Close(); }
    // Fires each time an open list ends; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    void Dispose();

private:
    const Engine::Guid id;
    [[maybe_unused]] LayerHandler& layerHandler;
    [[maybe_unused]] const User::IReadOnlyUserModel& userModel;
    [[maybe_unused]] Model& model;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    bool isOpen = false;
    std::string postId;
    std::int64_t likeCount = 0;
    bool disposed = false;
};

}  // namespace Tamsine::LikeList
