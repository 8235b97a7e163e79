// The own profile's edit flows on the profile presenter: the edit menu's buttons, the name, user id
// (with its availability check and confirmation), self-introduction and avatar-name dialogs, their
// result messages, and the guard that keeps the platform text fields from drawing over whatever
// covers a dialog.

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "app/avatar/MyAvatarProfileEditModel.h"
#include "app/define/LayerType.h"
#include "app/define/LayerTypeExtension.h"
#include "app/define/SubLayerType.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/ui/avatar/AvatarProfileNameEditView.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/profile/ProfileCommentEditView.h"
#include "app/ui/profile/ProfileEditIdView.h"
#include "app/ui/profile/ProfileEditView.h"
#include "app/ui/profile/ProfileIdConfirmView.h"
#include "app/ui/profile/ProfileNameEditView.h"
#include "app/user/AvatarData.h"
#include "app/user/ProfileBasicModel.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Tasks.h"
#include "app/ui/layer/LayerHandler.h"  // after the views: its inline camera getter needs the full type

namespace Tamsine::Profile {

namespace {

using UI::Profile::ProfileCommentEditView;
using UI::Profile::ProfileEditIdView;
using UI::Profile::ProfileEditView;
using UI::Profile::ProfileNameEditView;
using IdCheckStatusOfEditFlows = ProfileEditIdView::ServerIdCheckStatus;

// Passed to Sample in OpenIdEditView: a longer window means fewer server checks while typing, but
// a later answer on availability.
constexpr double IdCheckWindowSecondsOfEditFlows = 1.0;
constexpr const char* NgWordTextOfEditFlows = "NGワードが含まれています";
constexpr const char* UserNotFoundTextOfEditFlows = "ユーザーが見つかりませんでした";
constexpr const char* AvatarNameFailedTextOfEditFlows = "名前を変更できませんでした";

// What a flow does with one result code of its edit.
enum class ResultActionOfEditFlows { Message, CloseDialog, CloseThenMessage };

// The message is null in the CloseDialog rows, where ApplyResultOfEditFlows does not read it. A
// row with Message or CloseThenMessage needs a text, because the pointer is handed on as it is.
struct ResultRowOfEditFlows {
    int result;
    ResultActionOfEditFlows action;
    const char* message;
};

using ResultTableOfEditFlows = std::initializer_list<ResultRowOfEditFlows>;

// Each table is a namespace-scope initializer_list, so its backing array lives as long as the
// program runs and the row pointers RowOfEditFlows returns stay valid. A new result code needs a
// row here, or it is published but shows nothing and leaves the dialog open.
const ResultTableOfEditFlows NameResultsOfEditFlows = {
    {pb::UpdateNameResponse::NONE, ResultActionOfEditFlows::Message, "名前を変更できませんでした"},
    {pb::UpdateNameResponse::SUCCESS, ResultActionOfEditFlows::CloseDialog, nullptr},
    {pb::UpdateNameResponse::NG_WORD, ResultActionOfEditFlows::Message, NgWordTextOfEditFlows},
    {pb::UpdateNameResponse::INVALID_FORMAT, ResultActionOfEditFlows::Message, "名前の形式が不正です"},
    {pb::UpdateNameResponse::NOT_FOUND, ResultActionOfEditFlows::Message, UserNotFoundTextOfEditFlows},
};

// IN_INTERVAL is the one failure that also closes the dialog. The other failures leave it open
// under the message, so the user can correct the id and send it again.
const ResultTableOfEditFlows IdResultsOfEditFlows = {
    {pb::UpdatePlayerCodeResponse::NONE, ResultActionOfEditFlows::Message, "IDを変更できませんでした"},
    {pb::UpdatePlayerCodeResponse::SUCCESS, ResultActionOfEditFlows::CloseDialog, nullptr},
    {pb::UpdatePlayerCodeResponse::DUPLICATE, ResultActionOfEditFlows::Message, "IDが重複しています"},
    {pb::UpdatePlayerCodeResponse::NG_WORD, ResultActionOfEditFlows::Message, NgWordTextOfEditFlows},
    {pb::UpdatePlayerCodeResponse::INVALID_FORMAT, ResultActionOfEditFlows::Message, "IDの形式が不正です"},
    {pb::UpdatePlayerCodeResponse::NOT_FOUND, ResultActionOfEditFlows::Message, UserNotFoundTextOfEditFlows},
    {pb::UpdatePlayerCodeResponse::IN_INTERVAL, ResultActionOfEditFlows::CloseThenMessage, "IDの変更可能期間外です"},
};

const ResultTableOfEditFlows CommentResultsOfEditFlows = {
    {pb::UpdateIntroResponse::NONE, ResultActionOfEditFlows::Message, "コメントを変更できませんでした"},
    {pb::UpdateIntroResponse::SUCCESS, ResultActionOfEditFlows::CloseDialog, nullptr},
    {pb::UpdateIntroResponse::NG_WORD, ResultActionOfEditFlows::Message, NgWordTextOfEditFlows},
    {pb::UpdateIntroResponse::INVALID_FORMAT, ResultActionOfEditFlows::Message, "コメントの形式が不正です"},
    {pb::UpdateIntroResponse::NOT_FOUND, ResultActionOfEditFlows::Message, UserNotFoundTextOfEditFlows},
};

// A result the table does not list: nothing.
const ResultRowOfEditFlows* RowOfEditFlows(const ResultTableOfEditFlows& table, int result) {
    // Takes the first row with the code, so a second row for the same code would have no effect.
    const auto found =
        std::find_if(table.begin(), table.end(), [result](const ResultRowOfEditFlows& row) { return row.result == result; });
    return found == table.end() ? nullptr : &*found;
}

// The result code's name for the edit stream; a value the schema does not name as its number.
template <class Response>
std::string ResultNameOfEditFlows(typename Response::ResultType result) {
    // Protobuf gives an empty name for a number the enum does not define. A result of 99, if
    // undefined, is then published as "99", so the stream does not carry an empty string.
    const std::string& name = Response::ResultType_Name(result);
    return name.empty() ? std::to_string(static_cast<int>(result)) : name;
}

template <class T>
T* OpenOfEditFlows(const Engine::ObjectRef<T>& ref) {
    // Folds "destroyed" and "still there but closed" into one null. The flows ask again after each
    // wait and inside callbacks, because the user can close a dialog while a request or an opening
    // is under way.
    T* open = ref.Get();
    return open && !open->Closed() ? open : nullptr;
}

// The open own profile: the edit dialogs are filled from it.
const ClientUser::ProfileBasicModel* OwnShownOfEditFlows(const ProfilePostModel& model) {
    // Null as well when another user's profile is shown. The dialogs then open without a default
    // text instead of showing someone else's.
    const ClientUser::ProfileBasicModel* shown = model.CurrentProfileModel();
    return shown && shown->IsSelf() ? shown : nullptr;
}

// One cover of an edit dialog (a message or a sub-layer above it) taken away at most once.
struct GuardStateOfEditFlows {
    Engine::ObjectRef<AbstractSubLayer> dialog;
    std::function<void(bool)> showEditText;
    // Number of covers open now. The texts are hidden on the step from 0 to 1 and come back on the
    // step from 1 to 0. With a message over a covering screen the count runs 1, 2, 1, 0: one hide,
    // one show.
    int covers = 0;
    // Instance ids of the covering sub-layers being followed.
    std::set<std::int32_t> followed;

    void Cover() {
        // The count rises even if the dialog is gone, so that each later Uncover has its matching
        // Cover. Only the call to showEditText depends on the dialog.
        if (covers++ == 0 && dialog.Get()) showEditText(false);
    }
    void Uncover() {
        // Stops at 0, so a surplus call cannot make the count negative and swallow the next hide.
        // Unlike Cover, this asks for a dialog that is still open: one that is already closed must
        // not get its native fields back.
        if (covers > 0 && --covers == 0 && OpenOfEditFlows(dialog)) showEditText(true);
    }
};

// Calls `uncover` once, when `closing` says the cover starts closing or ends without saying so.
void OnCoverEndsOfEditFlows(const Engine::Rx::Observable<bool>& closing, const AbstractSubLayer& dialog,
                 std::function<void()> uncover) {
    // Shared by the value, error and completion handlers below. In the ordinary case two of them
    // run, since Take(1) completes right after passing its value on; without the shared slot one
    // cover would be taken away twice.
    auto once = std::make_shared<std::function<void()>>(std::move(uncover));
    auto end = [once] {
        if (!*once) return;
        // Moved out and cleared before the call, so that if the callback itself brings the stream
        // to an end, the nested call finds the slot empty and returns.
        auto run = std::move(*once);
        *once = nullptr;
        run();
    };
    // A false value does not count as closing and is filtered out. The destruction of the dialog
    // ends the stream too, and through the completion handler it also runs the callback.
    Engine::TakeUntilDestroy(closing, dialog)
        .Where([](bool starts) { return starts; })
        .Take(1)
        .Subscribe([end](bool) { end(); }, [end](std::exception_ptr) { end(); }, [end] { end(); });
}

}  // namespace

// Shared by the id dialog's subscriptions and the checks they start. The source is replaced for
// each check, while dialogGone stays the same and is linked into every new source, so destroying
// the dialog cancels whichever check is current.
struct ProfilePostThumbPresenter::IdCheck {
    Engine::CancellationTokenSource source;
    Engine::CancellationToken dialogGone;
};

// ---- the edit menu

Engine::Task<void> ProfilePostThumbPresenter::OpenProfileEdit() { return OpenEditMenuCore(profileAlive, this); }

void ProfilePostThumbPresenter::WireEditMenu(ProfileEditView& edit) {
    // The buttons can fire after the presenter is gone, so each handler holds its own copy of the
    // flag and tests it before reading anything through this. IsDisposed() is itself such a read
    // and has to come second.
    const auto alive = profileAlive;
    // Holds the view by reference, which is fine only because it is used within this call; do not
    // capture it in a subscription.
    const auto untilGone = [&edit](const auto& source) { return Engine::TakeUntilDestroy(source, edit); };
    // Turns a flow without arguments into a click handler. Forget lets the flow run on with no one
    // waiting for its end.
    const auto run = [this, alive](Engine::Task<void> (ProfilePostThumbPresenter::*flow)()) {
        return [this, alive, flow](Engine::Rx::Unit) {
            if (*alive && !IsDisposed()) (this->*flow)().Forget();
        };
    };
    untilGone(edit.SelectObservable()).Subscribe([this, alive](std::int64_t avatarId) {
        if (!*alive || IsDisposed()) return;
        // An id the avatar model does not know gives null, and no dialog opens.
        if (auto avatar = myAvatarProfileEditModel.UserAvatarModel().GetReadOnlyAvatar(avatarId))
            OpenNameEditView(std::move(avatar)).Forget();
    });
    untilGone(edit.OnClickThumbEditObs()).Subscribe(run(&ProfilePostThumbPresenter::OpenThumbEditView));
    untilGone(edit.OnClickThumbImageEditObs()).Subscribe(run(&ProfilePostThumbPresenter::OpenThumbEditView));
    // OpenNameEditView is overloaded. The parameter type of run picks the version without
    // arguments, which edits the user's own name; the avatar version is the one called from the
    // select handler above.
    untilGone(edit.OnClickNameEditObs()).Subscribe(run(&ProfilePostThumbPresenter::OpenNameEditView));
    untilGone(edit.OnClickIdEditObs()).Subscribe(run(&ProfilePostThumbPresenter::OpenIdEditView));
    untilGone(edit.OnClickCommentEditObs()).Subscribe(run(&ProfilePostThumbPresenter::OpenCommentEditView));
    untilGone(edit.OnClickLinkEditObs()).Subscribe(run(&ProfilePostThumbPresenter::OpenLinkEditTopView));
}

// ---- the native-input guard

void ProfilePostThumbPresenter::GuardNativeInput(AbstractSubLayer& dialog, std::function<void(bool)> showEditText) {
    // Owned jointly by the subscriptions and the callbacks of the covers, so one count serves both
    // kinds of cover. It refers to the dialog through an ObjectRef, which each callback asks again
    // before use.
    auto state = std::make_shared<GuardStateOfEditFlows>();
    state->dialog = Engine::ObjectRef<AbstractSubLayer>(&dialog);
    state->showEditText = std::move(showEditText);
    // Every dialog opened through AddDialog covers it, wherever it lies: the messages are such.
    Engine::TakeUntilDestroy(layerHandler.DialogAddObservable(), dialog)
        .Subscribe([state](const Engine::Rx::Observable<bool>& closing) {
            AbstractSubLayer* guarded = state->dialog.Get();
            if (!guarded) return;
            state->Cover();
            OnCoverEndsOfEditFlows(closing, *guarded, [state] { state->Uncover(); });
        });
    // Any other screen that opens on its layer or above and hides the native texts below it.
    // The layer handler holds the dialog, so it outlives this subscription; the presenter may not.
    LayerHandler* layers = &layerHandler;
    // Fixed when the guard is set up. The loop below skips layers of a lower order, since a screen
    // there cannot lie over the dialog.
    const std::int32_t order = LayerTypeExtension::ToOrder(dialog.Key());
    // Message dialogs are left out here because the subscription above counts them already.
    // Counted in both places, a message would raise the count from two sides.
    Engine::TakeUntilDestroy(layers->handler().AddObservable(), dialog)
        .Where([](SubLayerType kind) { return kind != SubLayerType::Dialog; })
        .Subscribe([layers, state, order](SubLayerType kind) {
            AbstractSubLayer* guarded = OpenOfEditFlows(state->dialog);
            if (!guarded) return;
            // The event carries just the kind of screen, not which one was added, so the screen is
            // looked up again on every layer at or above the dialog's own.
            for (LayerType layer : layers->LayerTypes()) {
                if (LayerTypeExtension::ToOrder(layer) < order) continue;
                AbstractSubLayer* cover = layers->GetFirst<AbstractSubLayer>(layer, kind);
                // Also rules out the guarded dialog itself, which has a kind of its own and may be
                // the very screen the lookup finds.
                if (!cover || cover == guarded || cover->Closed() || !cover->HideNativeText()) continue;
                // A screen whose opening ends late may lie below the dialog.
                if (layer == guarded->Key() &&
                    cover->transform()->GetSiblingIndex() < guarded->transform()->GetSiblingIndex())
                    continue;
                // The lookup can find the same screen again when another of its kind is added. Its
                // id is then already in the set and it is not counted a second time; otherwise two
                // covers would stand for one screen.
                const std::int32_t id = cover->GetId();
                if (!state->followed.insert(id).second) continue;
                state->Cover();
                // The id leaves the set together with the cover, so the same screen instance can
                // be counted again if it is found open later.
                OnCoverEndsOfEditFlows(cover->ClosingObservable(), *guarded, [state, id] {
                    state->followed.erase(id);
                    state->Uncover();
                });
            }
        });
}

// ---- name

Engine::Task<void> ProfilePostThumbPresenter::OpenNameEditView() {
    // A copy in the coroutine's frame. After a wait the presenter may be destroyed, and this local
    // flag can be read then while profileAlive cannot. The other flows here follow the same
    // pattern: wait, test *alive, and only then touch members.
    const auto alive = profileAlive;
    if (IsDisposed()) co_return;
    Engine::ObjectRef<ProfileNameEditView> dialogRef;
    {
        Engine::Task<ProfileNameEditView*> adding = layerHandler.AddFirstAsync<ProfileNameEditView>(
            LayerType::Front, SubLayerType::ProfileNameEditView, profileDisposable);
        // The raw pointer goes straight into an ObjectRef, and the ref is what the later callbacks
        // capture.
        dialogRef = Engine::ObjectRef<ProfileNameEditView>(co_await adding);
    }
    if (!*alive) co_return;
    // Nothing below waits, so the raw pointer serves to the end of this method. The handlers run
    // later and look the dialog up through dialogRef instead.
    ProfileNameEditView* dialog = OpenOfEditFlows(dialogRef);
    if (!dialog) co_return;
    GuardNativeInput(*dialog, [dialogRef](bool show) {
        // Asks only whether the object exists, not whether it is open: hiding must also work on a
        // dialog that is closing, and Uncover makes the stricter test itself before showing.
        if (ProfileNameEditView* open = dialogRef.Get()) open->ShowEditText(show);
    });
    if (const ClientUser::ProfileBasicModel* own = OwnShownOfEditFlows(profileModel)) dialog->SetDefaultName(own->Name().Value());
    // There is no Take(1) here: a refused name leaves the dialog open, and the next one entered
    // has to be sent too.
    Engine::TakeUntilDestroy(dialog->NameEditedObs(), *dialog).Subscribe([this, alive, dialogRef](const std::string& name) {
        if (*alive) SendName(dialogRef, name).Forget();
    });
}

// ---- the message table

namespace {

// Applies the table's row for `result` to the dialog; `show` puts up a message.
template <class Show>
void ApplyResultOfEditFlows(const ResultTableOfEditFlows& table, int result, AbstractSubLayer* dialog, Show show) {
    // The dialog may be null because the user closed it during the request. Closing is then
    // skipped, but a message still appears, so the failure is not lost.
    const ResultRowOfEditFlows* row = RowOfEditFlows(table, result);
    if (!row) return;
    switch (row->action) {
        case ResultActionOfEditFlows::CloseDialog:
            if (dialog) dialog->Close(false);
            return;
        case ResultActionOfEditFlows::CloseThenMessage:
            if (dialog) dialog->Close(false);
            show(row->message);
            return;
        case ResultActionOfEditFlows::Message:
            show(row->message);
            return;
    }
}

}  // namespace

// Sends the name, publishes the result's name and lets the table decide the rest. NG_WORD is
// published and shows its message over the open dialog; SUCCESS is published and closes the dialog
// without a message.
Engine::Task<void> ProfilePostThumbPresenter::SendName(Engine::ObjectRef<ProfileNameEditView> dialog,
                                                       std::string name) {
    const auto alive = profileAlive;
    pb::UpdateNameResponse::ResultType result = pb::UpdateNameResponse::NONE;
    {
        Engine::Task<pb::UpdateNameResponse::ResultType> changing = profileModel.ChangeName(std::move(name));
        result = co_await changing;
    }
    // Has to come before the publishing and the message, which both use the presenter. The dialog
    // is looked up only now, after the wait, so that its present state counts.
    if (!*alive) co_return;
    PublishEditResult(ResultNameOfEditFlows<pb::UpdateNameResponse>(result));
    ApplyResultOfEditFlows(NameResultsOfEditFlows, result, OpenOfEditFlows(dialog), [this](const char* message) { ShowSimpleDialog(message); });
}

// ---- user id

Engine::Task<void> ProfilePostThumbPresenter::OpenIdEditView() {
    const auto alive = profileAlive;
    if (IsDisposed()) co_return;
    Engine::ObjectRef<ProfileEditIdView> dialogRef;
    {
        Engine::Task<ProfileEditIdView*> adding = layerHandler.AddFirstAsync<ProfileEditIdView>(
            LayerType::Front, SubLayerType::ProfileIdEditView, profileDisposable);
        dialogRef = Engine::ObjectRef<ProfileEditIdView>(co_await adding);
    }
    if (!*alive) co_return;
    ProfileEditIdView* dialog = OpenOfEditFlows(dialogRef);
    if (!dialog) co_return;
    GuardNativeInput(*dialog, [dialogRef](bool show) {
        if (ProfileEditIdView* open = dialogRef.Get()) open->ShowEditText(show);
    });
    if (const ClientUser::ProfileBasicModel* own = OwnShownOfEditFlows(profileModel)) dialog->SetDefaultId(own->Id().Value());

    auto check = std::make_shared<IdCheck>();
    check->dialogGone = dialog->GetCancellationTokenOnDestroy();
    // Made before any check runs, so that a cancel from the view or the first CheckIdOfWindow
    // finds a source to cancel.
    check->source = Engine::CancellationTokenSource::CreateLinkedTokenSource({check->dialogGone});
    // The handler reaches the source through the shared IdCheck, so it cancels the newest check
    // and not the one that was current at subscription.
    Engine::TakeUntilDestroy(dialog->IdCheckCancelObs(), *dialog).Subscribe([check](Engine::Rx::Unit) {
        check->source.Cancel();
    });
    // One check per window of game time, with the newest text typed in it.
    Engine::TakeUntilDestroy(dialog->IdInputRp().AsObservable(), *dialog)
        .Sample(IdCheckWindowSecondsOfEditFlows)
        .Subscribe([this, alive, dialogRef, check](const std::string& id) {
            if (*alive && OpenOfEditFlows(dialogRef)) CheckIdOfWindow(dialogRef, check, id).Forget();
        });
    Engine::TakeUntilDestroy(dialog->IdEditedObs(), *dialog).Subscribe([this, alive, dialogRef](const std::string& id) {
        if (!*alive) return;
        ProfileEditIdView* open = OpenOfEditFlows(dialogRef);
        if (!open) return;
        // The input stays hidden while the confirmation is up and returns through the second
        // callback below. That one hangs on the confirmation closing, not on the answer, so it
        // serves both a confirmed and a declined change.
        open->HideInput();
        OpenIdConfirmView(
            id, [this, alive, dialogRef, id] { if (*alive) SendId(dialogRef, id).Forget(); },
            [dialogRef] { if (ProfileEditIdView* shown = OpenOfEditFlows(dialogRef)) shown->ShowInput(); })
            .Forget();
    });
}

Engine::Task<void> ProfilePostThumbPresenter::CheckIdOfWindow(Engine::ObjectRef<ProfileEditIdView> dialog,
                                                              std::shared_ptr<IdCheck> check, std::string id) {
    const auto alive = profileAlive;
    // The newest text wins. If "ab" is sampled while the check of "a" still waits, this cancels
    // the token of "a", and its reply is dropped even if it arrives last.
    check->source.Cancel();
    check->source = Engine::CancellationTokenSource::CreateLinkedTokenSource({check->dialogGone});
    // Kept as a local because the next check replaces check->source. Read from there after the
    // wait, the token would be the newer check's and this one would look current.
    const Engine::CancellationToken token = check->source.Token();
    if (ProfileEditIdView* open = OpenOfEditFlows(dialog)) open->ServerIdCheckStatusRp().SetValue(IdCheckStatusOfEditFlows::Checking);
    pb::CheckPlayerCodeResponse::ResultType result = pb::CheckPlayerCodeResponse::NONE;
    {
        // The token is not passed to the request. Cancelling does not stop the call; it only makes
        // the reply count for nothing.
        Engine::Task<pb::CheckPlayerCodeResponse::ResultType> checking = profileModel.CheckId(std::move(id));
        result = co_await checking;
    }
    // A cancelled check leaves the status alone, since by then it may belong to a newer check that
    // has set Checking.
    if (!*alive || token.IsCancellationRequested()) co_return;
    // Only AVAILABLE counts as available. Every other result, NONE included, shows the id as
    // unavailable.
    if (ProfileEditIdView* open = OpenOfEditFlows(dialog))
        open->ServerIdCheckStatusRp().SetValue(result == pb::CheckPlayerCodeResponse::AVAILABLE ? IdCheckStatusOfEditFlows::Available
                                                                                                  : IdCheckStatusOfEditFlows::Unavailable);
}

// Works like SendName with the id table. For IN_INTERVAL the id dialog closes first and the
// message follows; for DUPLICATE the message appears and the dialog stays for another id.
Engine::Task<void> ProfilePostThumbPresenter::SendId(Engine::ObjectRef<ProfileEditIdView> dialog, std::string id) {
    const auto alive = profileAlive;
    pb::UpdatePlayerCodeResponse::ResultType result = pb::UpdatePlayerCodeResponse::NONE;
    {
        Engine::Task<pb::UpdatePlayerCodeResponse::ResultType> changing = profileModel.ChangeId(std::move(id));
        result = co_await changing;
    }
    if (!*alive) co_return;
    PublishEditResult(ResultNameOfEditFlows<pb::UpdatePlayerCodeResponse>(result));
    ApplyResultOfEditFlows(IdResultsOfEditFlows, result, OpenOfEditFlows(dialog), [this](const char* message) { ShowSimpleDialog(message); });
}

Engine::Task<void> ProfilePostThumbPresenter::OpenIdConfirmView(std::string newId, std::function<void()> onConfirm,
                                                                std::function<void()> onClose) {
    const auto alive = profileAlive;
    if (IsDisposed()) co_return;
    Engine::ObjectRef<UI::ProfileIdConfirmView> confirmRef;
    {
        Engine::Task<UI::ProfileIdConfirmView*> adding = layerHandler.AddFirstAsync<UI::ProfileIdConfirmView>(
            LayerType::Front, SubLayerType::ProfileIdDialog, profileDisposable);
        confirmRef = Engine::ObjectRef<UI::ProfileIdConfirmView>(co_await adding);
    }
    if (!*alive) co_return;
    UI::ProfileIdConfirmView* confirm = OpenOfEditFlows(confirmRef);
    if (!confirm) co_return;
    confirm->Setup(newId);
    // Tied to the start of closing, and run at most once however the view ends. Both callbacks are
    // optional and may be empty.
    if (onClose)
        OnCoverEndsOfEditFlows(confirm->ClosingObservable(), *confirm, [alive, onClose = std::move(onClose)] {
            if (*alive) onClose();
        });
    // Take(1) keeps a second tap on the button, while the view closes, from sending the change
    // twice.
    Engine::TakeUntilDestroy(confirm->OnConfirmObs(), *confirm)
        .Take(1)
        .Subscribe([alive, confirmRef, onConfirm = std::move(onConfirm)](Engine::Rx::Unit) {
            // Closed before the callback runs. The flag is tested after that, so a presenter
            // destroyed by something the closing sets off is not called.
            if (UI::ProfileIdConfirmView* open = OpenOfEditFlows(confirmRef)) open->Close(false);
            if (*alive && onConfirm) onConfirm();
        });
}

// ---- self-introduction

Engine::Task<void> ProfilePostThumbPresenter::OpenCommentEditView() {
    const auto alive = profileAlive;
    if (IsDisposed()) co_return;
    Engine::ObjectRef<ProfileCommentEditView> dialogRef;
    {
        Engine::Task<ProfileCommentEditView*> adding = layerHandler.AddFirstAsync<ProfileCommentEditView>(
            LayerType::Front, SubLayerType::ProfileCommentEditView, profileDisposable);
        dialogRef = Engine::ObjectRef<ProfileCommentEditView>(co_await adding);
    }
    if (!*alive) co_return;
    ProfileCommentEditView* dialog = OpenOfEditFlows(dialogRef);
    if (!dialog) co_return;
    GuardNativeInput(*dialog, [dialogRef](bool show) {
        if (ProfileCommentEditView* open = dialogRef.Get()) open->ShowEditText(show);
    });
    if (const ClientUser::ProfileBasicModel* own = OwnShownOfEditFlows(profileModel))
        dialog->SetDefaultComment(own->Comment().Value());
    Engine::TakeUntilDestroy(dialog->CommentEditedObs(), *dialog)
        .Subscribe([this, alive, dialogRef](const std::string& comment) {
            if (*alive) SendComment(dialogRef, comment).Forget();
        });
}

// Same course as SendName, with the comment table: the result is published first, then the dialog
// closes on SUCCESS or a message appears over it.
Engine::Task<void> ProfilePostThumbPresenter::SendComment(Engine::ObjectRef<ProfileCommentEditView> dialog,
                                                          std::string comment) {
    const auto alive = profileAlive;
    pb::UpdateIntroResponse::ResultType result = pb::UpdateIntroResponse::NONE;
    {
        Engine::Task<pb::UpdateIntroResponse::ResultType> changing = profileModel.ChangeComment(std::move(comment));
        result = co_await changing;
    }
    if (!*alive) co_return;
    PublishEditResult(ResultNameOfEditFlows<pb::UpdateIntroResponse>(result));
    ApplyResultOfEditFlows(CommentResultsOfEditFlows, result, OpenOfEditFlows(dialog), [this](const char* message) { ShowSimpleDialog(message); });
}

// ---- avatar names

Engine::Task<void> ProfilePostThumbPresenter::OpenNameEditView(
    std::shared_ptr<const ClientUser::IReadOnlyAvatarData> avatar) {
    using UI::Avatar::AvatarProfileNameEditView;
    const auto alive = profileAlive;
    // The avatar comes from a lookup by id, and a null one opens nothing.
    if (!avatar || IsDisposed()) co_return;
    // Called on every opening, not just the first, so Register has to tolerate being called again.
    UI::Avatar::AvatarScreenTemplates::Register();
    Engine::ObjectRef<AvatarProfileNameEditView> dialogRef;
    {
        Engine::Task<AvatarProfileNameEditView*> adding = layerHandler.AddFirstAsync<AvatarProfileNameEditView>(
            LayerType::Front, SubLayerType::AvatarProfileNameEditView, disposable);
        dialogRef = Engine::ObjectRef<AvatarProfileNameEditView>(co_await adding);
    }
    if (!*alive) co_return;
    AvatarProfileNameEditView* dialog = OpenOfEditFlows(dialogRef);
    if (!dialog) co_return;
    dialog->SetDefaultName(avatar->Name().Value());
    GuardNativeInput(*dialog, [dialogRef](bool show) {
        if (AvatarProfileNameEditView* open = dialogRef.Get()) open->ShowEditText(show);
    });
    // Copied out so that the handler keeps the id alone and does not hold on to the avatar's data
    // while the dialog is open.
    const std::int64_t avatarId = avatar->AvatarId();
    Engine::TakeUntilDestroy(dialog->NameEditedObs(), *dialog)
        .Subscribe([this, alive, dialogRef, avatarId](const std::string& name) {
            if (*alive) SendAvatarName(dialogRef, avatarId, name).Forget();
        });
}

// Closes the dialog only when the rename succeeded. UpdateAvatarName has already shown the message
// for a failure, so here the dialog just stays open for another try.
Engine::Task<void> ProfilePostThumbPresenter::SendAvatarName(
    Engine::ObjectRef<UI::Avatar::AvatarProfileNameEditView> dialog, std::int64_t avatarId, std::string name) {
    const auto alive = profileAlive;
    bool renamed = false;
    {
        Engine::Task<bool> renaming = UpdateAvatarName(avatarId, std::move(name));
        renamed = co_await renaming;
    }
    if (!*alive || !renamed) co_return;
    if (auto* open = OpenOfEditFlows(dialog)) open->Close(false);
}

// Returns true for SUCCESS alone. It uses no result table: NG_WORD has its own text, and all other
// failures share the general one. The message is shown here, so a caller must not show another.
Engine::Task<bool> ProfilePostThumbPresenter::UpdateAvatarName(std::int64_t avatarId, std::string name) {
    const auto alive = profileAlive;
    pb::UpdateAvatarNameResponse::ResultType result = pb::UpdateAvatarNameResponse::NONE;
    {
        Engine::Task<pb::UpdateAvatarNameResponse::ResultType> renaming =
            myAvatarProfileEditModel.UpdateAvatarName(avatarId, std::move(name));
        result = co_await renaming;
    }
    // With the presenter gone nothing is published or shown. The caller gets false even if the
    // server accepted the name, and so must not read false as a refusal.
    if (!*alive) co_return false;
    PublishEditResult(ResultNameOfEditFlows<pb::UpdateAvatarNameResponse>(result));
    if (result == pb::UpdateAvatarNameResponse::SUCCESS) co_return true;
    layerHandler.ShowSimpleDialog(result == pb::UpdateAvatarNameResponse::NG_WORD ? NgWordTextOfEditFlows : AvatarNameFailedTextOfEditFlows)
        .Forget();
    co_return false;
}

// ---- the tool seam

void ProfilePostThumbPresenter::PublishEditResult(std::string resultName) {
    // All edit flows report here, the picture and link edits included, before they show a message
    // or close a dialog. After the subject is disposed the name is dropped.
    if (!editResultSubject.IsDisposed()) editResultSubject.OnNext(std::move(resultName));
}

}  // namespace Tamsine::Profile
