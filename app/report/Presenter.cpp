/*
 * Runs the report and block dialogs. Each report opener builds a reason handler, OpenReportCore
 * shows and wires the dialog, and the tapped reason goes to a coroutine that sends the report and
 * shows the outcome. Successful reports of users, comments and messages lead on to OfferBlockCore,
 * whose dialog ends in BlockCore. The coroutines are static and carry a copy of the shared alive
 * flag beside a raw self, because the presenter may be gone when they resume. After a co_await the
 * flag must be read before self is touched.
 */
#include "app/report/Presenter.h"

#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/block/UserBlockDialog.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/user/UserFollowModel.h"
#include "app/user/UserReportModel.h"
#include "app/userblock/UserBlockModel.h"
#include "app/utility/IToggleModel.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Tasks.h"
#include "proto/user.pb.h"

namespace Tamsine::Report {

namespace {

constexpr float ToastSeconds = 1.5f;

}  // namespace

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, UserFollowModel& userFollowModel,
                     User::UserReportModel& reportModel, UserBlock::UserBlockModel& userBlockModel)
    : id(id),
      layerHandler(layerHandler),
      userFollowModel(userFollowModel),
      reportModel(reportModel),
      userBlockModel(userBlockModel) {}

// Coroutines still waiting hold their own copy of the flag, so they can read it after this object
// is gone and stop there.
Presenter::~Presenter() { Dispose(); }

void Presenter::Dispose() {
    // Makes a second call do nothing, such as the destructor's after an explicit Dispose, or one
    // made from a callback while the first is still running.
    if (!*alive) return;
    *alive = false;
    // The flag is already false here, so a handler that fires while dialogs and subscriptions are
    // torn down returns without using the presenter.
    disposable->Dispose();
    blockUserSubject.OnCompleted();
}

// Nobody waits for the toast: Forget lets the caller go on at once, so a block offer or a closing
// dialog is not held up by it.
void Presenter::Toast(std::string message) { layerHandler.AddTopToast(std::move(message), ToastSeconds).Forget(); }

void Presenter::ShowDailyLimit() { layerHandler.ShowSimpleDialog(DailyLimitMessage).Forget(); }

// The two directions are looked up separately, so a user with only one of the models still gets
// that one cleared, and a user with neither is passed over.
void Presenter::ResetRelation(const std::string& mid) {
    if (auto following = userFollowModel.GetFollowingInfoModel(mid)) following->SetIsOnWithoutNotify(false);
    if (auto followed = userFollowModel.GetFollowedInfoModel(mid)) followed->SetIsOnWithoutNotify(false);
}

// ---- report dialogs

Engine::Task<UI::ContentReportView*> Presenter::OpenReportCore(Alive alive, Presenter* self, ReportType type,
                                                               OnReason onReason) {
    // Tested before the first use of self, since the task may begin running after the presenter
    // was disposed.
    if (!*alive) co_return nullptr;
    // Handing over the shared disposable ties the dialog to the presenter, so Dispose takes the
    // dialog down too.
    auto adding = self->layerHandler.AddFirstAsync<UI::ContentReportView>(LayerType::Middle, SubLayerType::ReportDialog,
                                                                         self->disposable);
    UI::ContentReportView* view = co_await adding;
    // Null covers three cases: the presenter went away during the wait, no dialog was added, or
    // the dialog was closed before the wait ended. In none of them is anything wired.
    if (!*alive || !view || view->Closed()) co_return nullptr;
    // Two openings in one frame both pass the open check and get the same dialog: wired twice,
    // one tap would ask twice and the refused second request would say the report failed.
    if (!self->wiredReports.WireOnce(view)) co_return view;
    view->Setup(type);
    // The handler keeps a reference that can be asked whether the view still exists, because it is
    // passed on to sends that may outlast the dialog.
    Engine::ObjectRef<UI::ContentReportView> viewRef(view);
    // The subscription ends with whichever goes first, the view or the presenter's disposable. The
    // flag is tested here once for all report kinds, so the onReason handlers can use self without
    // testing it again.
    self->disposable->Add(Engine::TakeUntilDestroy(view->SelectReportObs(), *view)
                              .Subscribe([alive, viewRef, onReason = std::move(onReason)](pb::ReportReason reason) {
                                  if (*alive) onReason(viewRef, reason);
                              }));
    co_return view;
}

Engine::Task<UI::ContentReportView*> Presenter::OpenUserReportView(std::string mid, std::string userName,
                                                                   std::function<void()> blockSuccessAction) {
    // Shared rather than captured by value: copying a std::function copies its captures, and every
    // copy must see the same flag. Each opening gets a new guard, so an earlier report does not
    // hold back a later dialog.
    auto guard = std::make_shared<SendGuard>();
    // The strings and the action are captured by value because the tap comes long after the
    // opener's own parameters are gone.
    OnReason onReason = [alive = alive, self = this, guard, mid, userName, blockSuccessAction](
                            Engine::ObjectRef<UI::ContentReportView> view, pb::ReportReason reason) {
        // The dialog stays until the answer: a second tap would send the report twice.
        if (guard->sending) return;
        // Not cleared again for user reports: UserReportCore closes the dialog on every outcome,
        // so there is no second try from the same view.
        guard->sending = true;
        UserReportCore(alive, self, view, mid, userName, reason, blockSuccessAction).Forget();
    };
    return OpenReportCore(alive, this, ReportType::User, std::move(onReason));
}

// Needs a live presenter at the start, as self is used before the first test of the flag. The
// parameters are taken by value so that they live in the coroutine frame across the wait.
Engine::Task<void> Presenter::UserReportCore(Alive alive, Presenter* self, Engine::ObjectRef<UI::ContentReportView> view,
                                             std::string mid, std::string userName, pb::ReportReason reason,
                                             std::function<void()> blockSuccessAction) {
    auto sending = self->reportModel.ReportUser(mid, reason, {});
    const Result result = co_await sending;
    if (!*alive) co_return;
    if (result == pb::ReportResponse::OVER_DAILY_LIMIT) {
        self->ShowDailyLimit();
    } else if (result == pb::ReportResponse::SUCCESS) {
        self->Toast(userName + "さんを報告しました");
        // Not awaited, so the report dialog closes below right away while the offer is still
        // waiting out its delay.
        OfferBlockCore(alive, self, mid, userName, std::move(blockSuccessAction)).Forget();
    } else {
        self->Toast(userName + "さんの報告に失敗しました");
    }
    // Reached after success, daily limit and failure alike. The view may have been closed or
    // destroyed during the request, hence the fresh look through the reference.
    if (UI::ContentReportView* open = view.Get(); open && !open->Closed()) open->Close(false);
}

Engine::Task<UI::ContentReportView*> Presenter::OpenPostReportView(std::string postId, std::string targetUserMid) {
    OnReason onReason = [alive = alive, self = this, postId, targetUserMid](
                            Engine::ObjectRef<UI::ContentReportView> view, pb::ReportReason reason) {
        UI::ContentReportView* open = view.Get();
        if (!open || open->Closed()) return;
        // Closing before sending takes the place of a SendGuard: a second tap finds the view
        // closed and returns above. The outcome is then shown by a toast or the limit dialog
        // alone.
        open->Close(false);
        PostReportCore(alive, self, postId, targetUserMid, reason).Forget();
    };
    return OpenReportCore(alive, this, ReportType::Post, std::move(onReason));
}

// The author's mid only goes along with the request. Unlike the other three kinds, a reported post
// leads to no block offer, so no name or block action is needed.
Engine::Task<void> Presenter::PostReportCore(Alive alive, Presenter* self, std::string postId,
                                             std::string targetUserMid, pb::ReportReason reason) {
    auto sending = self->reportModel.ReportPost(postId, targetUserMid, reason, {});
    const Result result = co_await sending;
    if (!*alive) co_return;
    if (result == pb::ReportResponse::OVER_DAILY_LIMIT)
        self->ShowDailyLimit();
    else if (result == pb::ReportResponse::SUCCESS)
        self->Toast("コーデを報告しました");
    else
        self->Toast("コーデの報告に失敗しました");
}

Engine::Task<UI::ContentReportView*> Presenter::OpenCommentReportView(std::string commentId, std::string targetUserMid,
                                                                      std::string targetUserName,
                                                                      std::function<void()> blockSuccessAction) {
    // Closes first and sends afterwards, as for posts, but also carries the name and the action
    // that the block offer needs later.
    OnReason onReason = [alive = alive, self = this, commentId, targetUserMid, targetUserName, blockSuccessAction](
                            Engine::ObjectRef<UI::ContentReportView> view, pb::ReportReason reason) {
        UI::ContentReportView* open = view.Get();
        if (!open || open->Closed()) return;
        open->Close(false);
        CommentReportCore(alive, self, commentId, targetUserMid, targetUserName, reason, blockSuccessAction).Forget();
    };
    return OpenReportCore(alive, this, ReportType::Comment, std::move(onReason));
}

Engine::Task<void> Presenter::CommentReportCore(Alive alive, Presenter* self, std::string commentId,
                                                std::string targetUserMid, std::string targetUserName,
                                                pb::ReportReason reason, std::function<void()> blockSuccessAction) {
    auto sending = self->reportModel.ReportComment(commentId, targetUserMid, reason, {});
    const Result result = co_await sending;
    if (!*alive) co_return;
    if (result == pb::ReportResponse::OVER_DAILY_LIMIT) {
        self->ShowDailyLimit();
    } else if (result == pb::ReportResponse::SUCCESS) {
        self->Toast("コメントを報告しました");
        // The report dialog is already closed by now, so nothing here depends on how the offer
        // ends and it can run on its own.
        OfferBlockCore(alive, self, targetUserMid, targetUserName, std::move(blockSuccessAction)).Forget();
    } else {
        self->Toast("コメントの報告に失敗しました");
    }
}

Engine::Task<UI::ContentReportView*> Presenter::OpenMessageReportView(std::string messageId, std::string targetUserMid,
                                                                      std::string targetUserName,
                                                                      std::function<void()> blockSuccessAction) {
    auto guard = std::make_shared<SendGuard>();
    OnReason onReason = [alive = alive, self = this, guard, messageId, targetUserMid, targetUserName,
                         blockSuccessAction](Engine::ObjectRef<UI::ContentReportView> view, pb::ReportReason reason) {
        if (guard->sending) return;
        guard->sending = true;
        // The guard travels with the send, because the view stays open and MessageReportCore has
        // to allow another tap once the answer is in.
        MessageReportCore(alive, self, view, guard, messageId, targetUserMid, targetUserName, reason,
                          blockSuccessAction)
            .Forget();
    };
    return OpenReportCore(alive, this, ReportType::Message, std::move(onReason));
}

Engine::Task<void> Presenter::MessageReportCore(Alive alive, Presenter* self,
                                                Engine::ObjectRef<UI::ContentReportView> view,
                                                std::shared_ptr<SendGuard> guard, std::string messageId,
                                                std::string targetUserMid, std::string targetUserName,
                                                pb::ReportReason reason, std::function<void()> blockSuccessAction) {
    auto sending = self->reportModel.ReportMessage(messageId, targetUserMid, reason, {});
    const Result result = co_await sending;
    // The view stays open after a failure: the user may try again now.
    guard->sending = false;
    if (!*alive) co_return;
    // The limit and failure branches leave early without closing the view. With the guard already
    // cleared, the user can pick a reason again in the same dialog.
    if (result == pb::ReportResponse::OVER_DAILY_LIMIT) {
        self->ShowDailyLimit();
        co_return;
    }
    if (result != pb::ReportResponse::SUCCESS) {
        self->Toast("メッセージの報告に失敗しました");
        co_return;
    }
    self->Toast("メッセージを報告しました");
    Engine::ObjectRef<UI::Block::UserBlockDialog> dialogRef;
    {
        auto offering = OfferBlockCore(alive, self, targetUserMid, targetUserName, std::move(blockSuccessAction));
        // Awaited here, unlike for users and comments, because the report view behind the offer
        // must close only after the offer does. The result is kept as a reference so that a
        // destroyed dialog reads as null.
        dialogRef = co_await offering;
    }
    UI::Block::UserBlockDialog* dialog = dialogRef.Get();
    if (!*alive || !dialog) co_return;
    // Captures the view reference but not self, so it works without the presenter, and does
    // nothing if the user has closed the report view already.
    const auto closeReport = [view] {
        if (UI::ContentReportView* open = view.Get(); open && !open->Closed()) open->Close(false);
    };
    // A dialog that is already closed may have no closing signal left to give, so the report view
    // is closed directly instead of waiting for one.
    if (dialog->Closed()) {
        closeReport();
        co_return;
    }
    // True marks the start of closing and false its end. For the values true, false the first is
    // filtered out and the second closes the report view, after which Take ends the subscription.
    self->disposable->Add(dialog->ClosingObservable()
                              .Where([](bool closing) { return !closing; })
                              .Take(1)
                              .Subscribe([alive, closeReport](bool) {
                                  if (*alive) closeReport();
                              }));
}

// ---- block dialog

Engine::Task<UI::Block::UserBlockDialog*> Presenter::OfferBlockCore(Alive alive, Presenter* self, std::string mid,
                                                                    std::string userName,
                                                                    std::function<void()> blockSuccessAction) {
    {
        auto waiting = Engine::Tasks::Delay(BlockDialogDelay);
        // The pause keeps the success toast and the offer apart. The presenter may be disposed
        // during it, so the flag is read again before the dialog is opened.
        co_await waiting;
    }
    if (!*alive) co_return nullptr;
    auto opening = OpenBlockDialogCore(alive, self, std::move(mid), std::move(userName), true,
                                       std::move(blockSuccessAction));
    UI::Block::UserBlockDialog* dialog = co_await opening;
    // The flag is read once more because the dialog belongs to the presenter's disposable: after a
    // Dispose the pointer must not reach the caller.
    co_return *alive ? dialog : nullptr;
}

Engine::Task<UI::Block::UserBlockDialog*> Presenter::OpenBlockDialog(std::string userMid, std::string userName,
                                                                     bool isOptional,
                                                                     std::function<void()> blockSuccessAction) {
    // Direct entry without a report or a delay. The caller chooses isOptional here, whereas the
    // offer after a report passes true.
    return OpenBlockDialogCore(alive, this, std::move(userMid), std::move(userName), isOptional,
                               std::move(blockSuccessAction));
}

Engine::Task<UI::Block::UserBlockDialog*> Presenter::OpenBlockDialogCore(Alive alive, Presenter* self,
                                                                         std::string userMid, std::string userName,
                                                                         bool isOptional,
                                                                         std::function<void()> blockSuccessAction) {
    if (!*alive) co_return nullptr;
    auto adding = self->layerHandler.AddFirstAsync<UI::Block::UserBlockDialog>(
        LayerType::Middle, SubLayerType::BlockDialog, self->disposable);
    UI::Block::UserBlockDialog* dialog = co_await adding;
    if (!*alive || !dialog || dialog->Closed()) co_return nullptr;
    dialog->Setup(userName, isOptional);
    Engine::ObjectRef<UI::Block::UserBlockDialog> dialogRef(dialog);
    // userMid, userName and the action are copied into the handler, since this coroutine has
    // finished by the time the button is tapped.
    self->disposable->Add(Engine::TakeUntilDestroy(dialog->BlockButtonClickObs(), *dialog)
                              .Subscribe([alive, self, dialogRef, userMid, userName, blockSuccessAction](Engine::Rx::Unit) {
                                  if (!*alive) return;
                                  // Closed at the first tap, so a second one sends nothing.
                                  UI::Block::UserBlockDialog* open = dialogRef.Get();
                                  if (!open || open->Closed()) return;
                                  open->Close(false);
                                  BlockCore(alive, self, userMid, userName, blockSuccessAction).Forget();
                              }));
    co_return dialog;
}

// Only SUCCESS tells the listeners, runs the action and clears the follow marks. The other
// results, ALREADY_BLOCKED included, just show their toast.
Engine::Task<void> Presenter::BlockCore(Alive alive, Presenter* self, std::string userMid, std::string userName,
                                        std::function<void()> blockSuccessAction) {
    auto blocking = self->userBlockModel.BlockUser(userMid);
    const pb::BlockUserResponse::ResultType result = co_await blocking;
    if (!*alive) co_return;
    switch (result) {
        case pb::BlockUserResponse::LIMIT_EXCEEDED:
            self->Toast("ブロック数の上限に達したため、ブロックできませんでした");
            break;
        case pb::BlockUserResponse::ALREADY_BLOCKED:
            self->Toast(userName + "さんは既にブロックしています");
            break;
        case pb::BlockUserResponse::SUCCESS:
            // Listeners hear of the block before the action runs and before ResetRelation is
            // called. The mid lives in this coroutine's frame, so it stays valid even if a
            // listener destroys the presenter.
            self->blockUserSubject.OnNext(userMid);
            // A listener or the action may end the scene and with it this presenter.
            if (!*alive) co_return;
            if (blockSuccessAction) blockSuccessAction();
            if (!*alive) co_return;
            self->ResetRelation(userMid);
            self->Toast(userName + "さんをブロックしました");
            break;
        default:
            self->Toast(userName + "さんのブロックに失敗しました");
            break;
    }
}

}  // namespace Tamsine::Report
