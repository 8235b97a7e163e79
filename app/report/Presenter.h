#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/layer/WiredScreens.h"
#include "app/ui/report/ContentReportView.h"
#include "engine/core/Guid.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "proto/report.pb.h"

namespace Tamsine {
class LayerHandler;
class UserFollowModel;
namespace User {
class UserReportModel;
}
namespace UserBlock {
class UserBlockModel;
}
namespace UI::Block {
class UserBlockDialog;
}
}  // namespace Tamsine

namespace Tamsine::Report {

// Reports of users, posts, comments and chat messages with their outcome messages, and the block
// dialog, offered after a report of someone. One report dialog and one block dialog at most: an
// open while one is open gives null. Results are shown even when their dialog has closed since.
// Main thread.
class Presenter {
public:
    // Between a report's success message and the block offer.
    static constexpr double BlockDialogDelay = 0.2;
    static constexpr const char* DailyLimitMessage = "1日の報告上限数に達したため報告できませんでした";

    // Everything is borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, UserFollowModel& userFollowModel,
              User::UserReportModel& reportModel, UserBlock::UserBlockModel& userBlockModel);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // The mid of each user blocked through the block dialog, after the server said so; completes
    // on Dispose.
    Engine::Rx::Observable<std::string> BlockUserObs() const { return blockUserSubject; }

    // A block action (may be empty) runs after a block from the offer that follows the report.
    Engine::Task<UI::ContentReportView*> OpenUserReportView(std::string mid, std::string userName,
                                                            std::function<void()> blockSuccessAction);
    Engine::Task<UI::ContentReportView*> OpenPostReportView(std::string postId, std::string targetUserMid);
    Engine::Task<UI::ContentReportView*> OpenCommentReportView(std::string commentId, std::string targetUserMid,
                                                               std::string targetUserName,
                                                               std::function<void()> blockSuccessAction);
    // The view stays open until the block offer after a successful report has finished closing.
    Engine::Task<UI::ContentReportView*> OpenMessageReportView(std::string messageId, std::string targetUserMid,
                                                               std::string targetUserName,
                                                               std::function<void()> blockSuccessAction);
    Engine::Task<UI::Block::UserBlockDialog*> OpenBlockDialog(std::string userMid, std::string userName,
                                                              bool isOptional,
                                                              std::function<void()> blockSuccessAction);

    // Clears both follow marks towards the user without a request: the block ended them on the
    // server.
    void ResetRelation(const std::string& mid);

    // Closes the dialogs it opened; later results are dropped.
    void Dispose();

private:
    using Alive = std::shared_ptr<bool>;
    using ReportType = UI::ContentReportView::ReportType;
    using Result = pb::ReportResponse::ResultType;
    using OnReason = std::function<void(Engine::ObjectRef<UI::ContentReportView>, pb::ReportReason)>;
    // A reason tapped while the last report of the same dialog is still on its way is dropped.
    struct SendGuard {
        bool sending = false;
    };

    static Engine::Task<UI::ContentReportView*> OpenReportCore(Alive alive, Presenter* self, ReportType type,
                                                               OnReason onReason);
    static Engine::Task<void> UserReportCore(Alive alive, Presenter* self, Engine::ObjectRef<UI::ContentReportView> view,
                                             std::string mid, std::string userName, pb::ReportReason reason,
                                             std::function<void()> blockSuccessAction);
    static Engine::Task<void> PostReportCore(Alive alive, Presenter* self, std::string postId,
                                             std::string targetUserMid, pb::ReportReason reason);
    static Engine::Task<void> CommentReportCore(Alive alive, Presenter* self, std::string commentId,
                                                std::string targetUserMid, std::string targetUserName,
                                                pb::ReportReason reason, std::function<void()> blockSuccessAction);
    static Engine::Task<void> MessageReportCore(Alive alive, Presenter* self,
                                                Engine::ObjectRef<UI::ContentReportView> view,
                                                std::shared_ptr<SendGuard> guard, std::string messageId,
                                                std::string targetUserMid, std::string targetUserName,
                                                pb::ReportReason reason, std::function<void()> blockSuccessAction);
    // The optional block dialog after the delay; null when it did not open.
    static Engine::Task<UI::Block::UserBlockDialog*> OfferBlockCore(Alive alive, Presenter* self, std::string mid,
                                                                    std::string userName,
                                                                    std::function<void()> blockSuccessAction);
    static Engine::Task<UI::Block::UserBlockDialog*> OpenBlockDialogCore(Alive alive, Presenter* self,
                                                                         std::string userMid, std::string userName,
                                                                         bool isOptional,
                                                                         std::function<void()> blockSuccessAction);
    static Engine::Task<void> BlockCore(Alive alive, Presenter* self, std::string userMid, std::string userName,
                                        std::function<void()> blockSuccessAction);

    void Toast(std::string message);
    void ShowDailyLimit();

    const Engine::Guid id;
    LayerHandler& layerHandler;
    UserFollowModel& userFollowModel;
    User::UserReportModel& reportModel;
    UserBlock::UserBlockModel& userBlockModel;
    Engine::Rx::Subject<std::string> blockUserSubject;
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    // The report dialogs wired so far.
    WiredScreens wiredReports;
    // Read by awaits that may resume after Dispose.
    Alive alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Report
