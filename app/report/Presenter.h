#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class IReadOnlyFollowModel;
class LayerHandler;
namespace User {
class UserReportModel;
}
namespace UserBlock {
class UserBlockModel;
}
}  // namespace Tamsine

namespace Tamsine::Report {

// The report screens for posts, comments, users and chat messages, and the block dialog. One
// screen at a time: opening another replaces the open one. Main thread.
class Presenter {
public:
    // What the open screen reports or blocks.
    enum class ViewKind : std::int32_t { None = 0, Post = 1, Comment = 2, User = 3, Message = 4, Block = 5 };

    struct Target {
        ViewKind kind = ViewKind::None;
        // The post, comment or message id; empty for users and blocks.
        std::string targetId;
        std::string mid;
        std::string name;
        bool isOptional = false;
    };

    // Everything is borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, const IReadOnlyFollowModel& followModel,
              User::UserReportModel& reportModel, UserBlock::UserBlockModel& userBlockModel);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // The mid of each user blocked from a report or block flow; completes on Dispose.
    Engine::Rx::Observable<std::string> BlockUserObs() const { return blockUserSubject; }

    Engine::Task<void> OpenPostReportView(const std::string& postId, const std::string& mid);
    // blockAction runs only after the writer was blocked from this flow.
    Engine::Task<void> OpenCommentReportView(const std::string& commentId, const std::string& mid,
                                             const std::string& name, std::function<void()> blockAction);
    // onBlockSuccess runs only after the user was blocked from this flow.
    Engine::Task<void> OpenUserReportView(const std::string& mid, const std::string& name,
                                          std::function<void()> onBlockSuccess = {});
    Engine::Task<void> OpenMessageReportView(const std::string& messageId, const std::string& mid,
                                             const std::string& name, std::function<void()> onBlockSuccess);
    // onBlockSuccess runs only after the block succeeded.
    Engine::Task<void> OpenBlockDialog(const std::string& mid, const std::string& name, bool isOptional,
                                       std::function<void()> onBlockSuccess);

    bool IsOpen() const { return openState.IsOpen(); }
    // The open screen's target; kind None while closed.
    const Target& OpenTarget() const { return target; }
    // The open flow blocked its user: BlockUserObs tells the mid, the screen closes, then the
    // flow's block action runs. Nothing while no flow is open.
    void CompleteBlock();
    // Closes the open screen without a report; its block action does not run.
    void Close();
    // Fires each time an open screen ends; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

    void Dispose();

private:
    // Puts the presenter's own fields back to closed.
    void ResetTarget();
    void Show(Target next, std::function<void()> onBlockSuccess);

    const Engine::Guid id;
    [[maybe_unused]] LayerHandler& layerHandler;
    [[maybe_unused]] const IReadOnlyFollowModel& followModel;
    [[maybe_unused]] User::UserReportModel& reportModel;
    [[maybe_unused]] UserBlock::UserBlockModel& userBlockModel;
    Engine::Rx::Subject<std::string> blockUserSubject;
    Target target;
    std::function<void()> blockSuccessAction;
    ScreenOpenState openState{[this] { ResetTarget(); }};
};

}  // namespace Tamsine::Report
