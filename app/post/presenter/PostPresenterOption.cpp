// The option menu of a post: report another user's post; delete, pin or unpin one's own.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/IMasterHandler.h"
#include "app/master/ISettingMaster.h"
#include "app/master/SettingRepository.h"
#include "app/post/Model.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/OptionDialogView.h"
#include "app/user/IReadOnlyAccount.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/Component.h"

namespace Tamsine::Post {

namespace {

using OptionType = Comment::OptionDialogView::OptionType;

// The dialog goes when the presenter's screens go; its entry goes with the dialog.
void KeepWithPresenter(const std::shared_ptr<Engine::CompositeDisposable>& owner, UI::DialogLayer& dialog) {
    // A presenter torn down while the dialog was loading leaves nothing to tie it to, so the
    // dialog is disposed on the spot and neither entry nor subscription is made.
    if (owner->IsDisposed()) {
        dialog.Dispose();
        return;
    }
    // The entry holds a reference that is looked up when it runs, so an owner disposed after the
    // dialog has gone finds null and does nothing.
    Engine::ObjectRef<UI::DialogLayer> ref(&dialog);
    const Engine::Disposable entry = Engine::Disposable::Create([ref] {
        if (UI::DialogLayer* held = ref.Get()) held->Dispose();
    });
    owner->Add(entry);
    // The subscription keeps only a weak pointer, so a dialog that outlives the presenter does not
    // keep the presenter's disposables alive. Removing the entry stops a long-lived presenter from
    // gathering one for every dialog it ever opened.
    std::weak_ptr<Engine::CompositeDisposable> weakOwner = owner;
    dialog.OnDestroyAsObservable().Subscribe([weakOwner, entry](const Engine::Rx::Unit&) {
        if (const auto held = weakOwner.lock()) held->Remove(entry);
    });
}

// Replaces the first "{0}" only; a body without the mark comes back unchanged. With limit 3, "Up
// to {0} posts" becomes "Up to 3 posts".
std::string WithLimit(std::string body, std::int32_t limit) {
    const std::string mark = "{0}";
    if (const auto at = body.find(mark); at != std::string::npos) body.replace(at, mark.size(), std::to_string(limit));
    return body;
}

}  // namespace

// A missing master handler and a value of zero or below both lead to the default, so a 0 in the
// master data does not switch pinning off: 5 gives 5, while 0 and -1 give DefaultMaxPostPinCount.
std::int32_t PostPresenter::MaxPostPinCount() const {
    const std::int32_t fromMaster = masterHandler ? masterHandler->Setting().MaxPostPinCount() : 0;
    return fromMaster > 0 ? fromMaster : Master::SettingRepository::DefaultMaxPostPinCount;
}

// The options are flags joined with |, so one value tells the menu which buttons to show. A pinned
// post of one's own gives Delete and RemovePin, an unpinned one Delete and AddPin. If the model
// does not know the post, its pin state is unknown too and Delete stands alone.
void PostPresenter::OpenOption(bool isSelfPost, const std::string& postId, const std::string& targetUserMid,
                               const std::string& userName) {
    OptionType options = OptionType::Report;
    if (isSelfPost) {
        options = OptionType::Delete;
        if (const auto post = model.FindPostInfo(postId); post && MaxPostPinCount() > 0)
            options = options | (post->isPinned.Value() ? OptionType::RemovePin : OptionType::AddPin);
    }
    Engine::Task<void> opening =
        OpenOptionCore(alive, this, static_cast<std::int32_t>(options), postId, targetUserMid, userName);
    opening.Forget();
}

// The strings are taken by value, so they live in the coroutine and outlast the references given
// to OpenOption. `self` is a plain pointer and may dangle after an await; `alive` is shared and
// has to be tested before `self` is used again.
Engine::Task<void> PostPresenter::OpenOptionCore(std::shared_ptr<bool> alive, PostPresenter* self, std::int32_t options,
                                                 std::string postId, std::string targetUserMid, std::string userName) {
    auto adding = self->layerHandler.AddFirstAsync<Comment::OptionDialogView>(
        LayerType::Front, SubLayerType::OptionDialog, self->disposable);
    Comment::OptionDialogView* menu = co_await adding;
    if (!*alive || !menu) co_return;
    menu->SetupButtonActive(static_cast<OptionType>(options));
    Engine::ObjectRef<Comment::OptionDialogView> menuRef(menu);
    // A copy of this goes along with the delete question and may run long after the menu has gone.
    // The lookup and the Closed test make a late or repeated call do nothing.
    const auto closeMenu = [menuRef] {
        if (Comment::OptionDialogView* open = menuRef.Get(); open && !open->Closed()) open->Close(false);
    };
    // The subscription ends with the menu or with the presenter's disposables, whichever goes
    // first.
    self->disposable->Add(
        Engine::TakeUntilDestroy(menu->ButtonClickObs(), *menu)
            .Subscribe([alive, self, closeMenu, postId, targetUserMid, userName](OptionType chosen) {
                if (!*alive) return;
                // A tap is expected to carry a single option. Anything other than the four cases,
                // a combination included, falls to the default and leaves the menu open.
                switch (chosen) {
                    case OptionType::Delete:
                        // The menu stays behind the question until the user confirms.
                        self->OpenOptionDeletePost(postId, closeMenu);
                        break;
                    case OptionType::Report:
                        closeMenu();
                        self->openOptionReportPostSubject.OnNext({postId, targetUserMid, userName});
                        break;
                    case OptionType::AddPin: {
                        // The menu closes first because AddPinProcess may put its own question on
                        // the same Front layer.
                        closeMenu();
                        Engine::Task<void> pinning = self->AddPinProcess(postId);
                        pinning.Forget();
                        break;
                    }
                    case OptionType::RemovePin: {
                        closeMenu();
                        // Unpinning cannot exceed the limit, so it goes straight to the model
                        // without the check that AddPinProcess makes.
                        Engine::Task<void> unpinning = self->model.RemovePinPost(postId);
                        unpinning.Forget();
                        break;
                    }
                    default:
                        break;
                }
            }));
}

// `onSelectDelete` runs once the user confirms, before the delete request is sent, and not at all
// on cancel. It may be empty.
void PostPresenter::OpenOptionDeletePost(const std::string& postId, std::function<void()> onSelectDelete) {
    Engine::Task<void> asking = OpenOptionDeletePostCore(alive, this, postId, std::move(onSelectDelete));
    asking.Forget();
}

Engine::Task<void> PostPresenter::OpenOptionDeletePostCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                           std::string postId, std::function<void()> onSelectDelete) {
    Engine::ObjectRef<UI::DialogLayer> dialogRef;
    {
        auto adding = self->layerHandler.AddDialog(LayerType::Front);
        dialogRef = co_await adding;
    }
    UI::DialogLayer* dialog = dialogRef.Get();
    // The user or a teardown may have closed the dialog before this resumes; then nothing is set
    // up and nothing is deleted.
    if (!*alive || !dialog || dialog->Closed()) co_return;
    KeepWithPresenter(self->disposable, *dialog);
    dialog->AddTitle(DeletePostTitle).AddBody(DeletePostBody).SetupTwoButton(DeletePostButton, CancelButton);
    auto answers = Engine::TakeUntilDestroy(dialog->ButtonObs(), *dialog);
    self->disposable->Add(answers.Subscribe([alive, self, postId, onSelectDelete](std::int32_t index) {
        // Only answer 0, the delete button, goes on. Any other answer ends here without calling
        // `onSelectDelete`, so the option menu behind the question stays open.
        if (!*alive || index != 0) return;
        Engine::Task<void> deleting = DeletePostCore(alive, self, postId, onSelectDelete);
        deleting.Forget();
    }));
}

Engine::Task<void> PostPresenter::DeletePostCore(std::shared_ptr<bool> alive, PostPresenter* self, std::string postId,
                                                 std::function<void()> onSelectDelete) {
    if (onSelectDelete) onSelectDelete();
    // The callback is the caller's code and could bring the presenter down, so `alive` is tested
    // again before `self` is used.
    if (!*alive) co_return;
    // The origin's counts drop before the server answers, so the viewer shows the change at once.
    self->model.UpdateCollabCount(postId, -1);
    // Read before the await, because the viewer may move while the request is under way.
    const std::int32_t rememberedIndex = self->GetCurrentIndex();
    const Engine::CancellationToken token = self->allCts ? self->allCts->Token() : Engine::CancellationToken{};
    auto result = pb::DeletePostResponse::FAILED;
    try {
        auto deleting = self->model.DeletePostAsync(postId, token);
        result = co_await deleting;
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled request counts as a refused one: if the presenter still lives, the count
        // taken above is given back (-1 and +1 make 0) and the failure toast shows.
        result = pb::DeletePostResponse::FAILED;
    }
    if (!*alive) co_return;
    const bool deleted = result == pb::DeletePostResponse::SUCCESS;
    // The post is still listed: its origin keeps the collab it still has.
    if (!deleted) self->model.UpdateCollabCount(postId, +1);
    auto toast = self->layerHandler.AddTopToast(deleted ? DeletedToast : DeleteFailedToast, OptionToastSeconds);
    toast.Forget();
    self->ReSetupPostView();
    // Goes to the post before the remembered one: 4 leads to 3, and 0 stays 0 because max keeps
    // the index from becoming -1.
    if (UI::PostView* view = self->postView.Get(); view && self->IsViewOpen())
        view->SetIndex(std::max(rememberedIndex - 1, 0), 0, true, false);
}

Engine::Task<void> PostPresenter::AddPinProcess(const std::string& postId) {
    return AddPinCore(alive, this, postId);
}

Engine::Task<void> PostPresenter::AddPinCore(std::shared_ptr<bool> alive, PostPresenter* self, std::string postId) {
    const std::int32_t limit = self->MaxPostPinCount();
    const User::IReadOnlyAccount* account = self->model.Account();
    // Without an account the count is taken as 0, so the post is pinned without a question.
    const std::int32_t pinned = account ? account->PostPinCountProperty().Value() : 0;
    // With a limit of 3, two pinned posts let the third through at once; with three pinned, the
    // user is asked first.
    if (pinned < limit) {
        Engine::Task<void> pinning = self->model.AddPinPost(postId);
        pinning.Forget();
        co_return;
    }
    Engine::ObjectRef<UI::DialogLayer> dialogRef;
    {
        auto adding = self->layerHandler.AddDialog(LayerType::Front);
        dialogRef = co_await adding;
    }
    UI::DialogLayer* dialog = dialogRef.Get();
    if (!*alive || !dialog || dialog->Closed()) co_return;
    KeepWithPresenter(self->disposable, *dialog);
    dialog->AddTitle(PinLimitTitle).AddBody(WithLimit(PinLimitBody, limit)).SetupTwoButton(PinReplaceButton, CancelButton);
    auto answers = Engine::TakeUntilDestroy(dialog->ButtonObs(), *dialog);
    self->disposable->Add(answers.Subscribe([alive, self, postId](std::int32_t index) {
        // Confirming makes the same AddPinPost call as below the limit; nothing is unpinned here
        // beforehand. Cancel leaves the pins as they are.
        if (!*alive || index != 0) return;
        Engine::Task<void> pinning = self->model.AddPinPost(postId);
        pinning.Forget();
    }));
}

}  // namespace Tamsine::Post
