#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/utility/screen/ScreenOpenState.h"
#include "proto/comment.pb.h"
#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Brivel::Asset {
class RawImageLoader;
}

namespace Tamsine {
class LayerHandler;
namespace Post {
class PostInfo;
}
namespace Stamp {
class Presenter;
}
namespace User {
class IReadOnlyUserModel;
}
}  // namespace Tamsine

namespace Tamsine::Comment {

class Model;

// The comment screens of a post. Main thread.
class Presenter {
public:
    using PostInfoPtr = std::shared_ptr<Post::PostInfo>;

    struct UserReportRequest {
        std::string commentId;
        std::string mid;
        std::string name;
    };

    // Everything is borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel, Model& model,
              Stamp::Presenter& stampPresenter, Brivel::Asset::RawImageLoader& rawImageLoader);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the comments of the post, replacing an open screen; a null post opens nothing.
    // Ignored once disposed.
    Engine::Task<void> Open(PostInfoPtr postInfo);
    // Opens the thread list of one target from its top, remembering what it was opened for; the
    // owner mid is empty when the target has no owner. A post target opens as Open does.
    Engine::Task<void> OpenThreadTop(pb::CommentTargetId::TargetCase targetType, std::string targetId,
                                     std::string ownerMid, std::int64_t commentCount, PostInfoPtr postInfo);
    // Closes the open screen; ClosedObservable tells it.
    void Close();

    bool IsOpen() const { return openState.IsOpen(); }
    // The post whose comments are open, or null.
    const PostInfoPtr& CurrentPost() const { return currentPost; }
    // What the open thread list was opened for.
    struct ThreadTarget {
        pb::CommentTargetId::TargetCase targetType = pb::CommentTargetId::TARGET_NOT_SET;
        std::string targetId;
        std::string ownerMid;
        std::int64_t commentCount = 0;
    };
    const ThreadTarget& CurrentTarget() const { return currentTarget; }

    // A comment the user wants to report: its id and its writer.
    Engine::Rx::Observable<UserReportRequest> OpenUserReportObs() const { return openUserReportSubject; }
    // Fires each time an open screen ends; every stream completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

    void Dispose();

private:
    // Puts the presenter's own fields back to closed.
    void ResetPost();
    const Engine::Guid id;
    [[maybe_unused]] LayerHandler& layerHandler;
    [[maybe_unused]] const User::IReadOnlyUserModel& userModel;
    [[maybe_unused]] Model& model;
    [[maybe_unused]] Stamp::Presenter& stampPresenter;
    [[maybe_unused]] Brivel::Asset::RawImageLoader& rawImageLoader;
    Engine::Rx::Subject<UserReportRequest> openUserReportSubject;
    PostInfoPtr currentPost;
    ThreadTarget currentTarget;
    ScreenOpenState openState{[this] { ResetPost(); }};
};

}  // namespace Tamsine::Comment
