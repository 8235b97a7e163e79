/*
 * Drives the blocked-accounts screen: an opening marks the open state, awaits the screen from the
 * layer handler, wires it to the model's rows and loads the first page, and scrolling then asks
 * for more. The presenter, the screen or the opening itself may end during an await, so the code
 * rechecks the shared alive flag and the view or opening number before it goes on. A close can
 * start at the screen or at the presenter; both ways detach the view first and end the open state
 * afterwards.
 */
#include "app/userblock/BlockListPresenter.h"

#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/userlist/UserListUnblockItem.h"
#include "app/ui/userlist/UserListView.h"
#include "app/userblock/UserBlockModel.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::UserBlock {

namespace {

using UI::UserListView;

}  // namespace

BlockListPresenter::BlockListPresenter(Engine::Guid id, LayerHandler& layerHandler, UserBlockModel& model)
    : id(id), layerHandler(layerHandler), model(model) {
    UserListView::RegisterTemplates();
}

BlockListPresenter::~BlockListPresenter() {
    // Does nothing if Dispose already ran. The alive flag falls only afterwards; suspended
    // coroutines hold their own copy of it and read that instead of members that no longer exist.
    Dispose();
    *alive = false;
}

UserListView* BlockListPresenter::View() const { return blockListView.Get(); }

void BlockListPresenter::OpenBlockedUserList() {
    if (openState.IsDisposed() || IsOpen()) return;
    // The local copy outlives the presenter, so it can still be read if code run by Open destroys
    // it.
    const auto live = alive;
    if (!openState.Open() || !*live) return;
    // The number tells openings apart. Open (1), close, open again (2) while the first screen is
    // still coming: the first coroutine resumes with 1 against a count of 2 and closes its own
    // screen, the second keeps its screen.
    ShowBlockedUserList(++openCount).Forget();
}

Engine::Task<void> BlockListPresenter::ShowBlockedUserList(std::uint64_t opening) {
    const auto live = alive;
    Engine::Task<UserListView*> adding =
        layerHandler.AddOverlappingAsync<UserListView>(LayerType::Middle, SubLayerType::UserListView);
    UserListView* added = co_await adding;
    // The presenter went while the screen was coming: nobody would close it.
    if (!*live) {
        if (added) added->Close(false);
        co_return;
    }
    if (!added) {
        // No screen came, so the state is released for the next opening, unless a later opening
        // already owns it.
        if (opening == openCount && openState.IsOpen()) openState.CloseQuietly();
        co_return;
    }
    const Engine::ObjectRef<UserListView> view(added);
    // Closed (or closed and opened again) while the screen was coming: this one is not wanted.
    if (opening != openCount || !openState.IsOpen()) {
        added->Close(false);
        co_return;
    }
    blockListView = view;
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    // The serial slot owns the whole set, so emptying it in ForgetView ends every subscription of
    // this screen together.
    viewDisposable.SetDisposable(Engine::Disposable(subscriptions));

    added->SetupOption(UserListView::BackButton, Title, "", "");
    added->SetNoneObjectText(EmptyText, UserListView::HorizontalAlignment::Left, UserListView::VerticalAlignment::Top);
    // The explanation runs to several lines: its box hangs under the header across the screen.
    if (Engine::GameObject* none = added->noneObject.Get())
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(none->transform())) {
            rect->SetSizeDelta({690, 560});
            rect->SetAnchoredPosition({0, 250});
        }
    subscriptions->Add(added->ClosingObservable().Subscribe([this, live, view](bool closing) {
        // After Close or Dispose has forgotten the view, or a newer screen has replaced it, the
        // refs differ and a late signal must not end the current opening.
        if (!closing || !*live || blockListView.Get() != view.Get()) return;
        // Forgetting the screen ends this very subscription: nothing of it is read after.
        BlockListPresenter* self = this;
        self->ForgetView();
        self->openState.Close();
    }));

    // Tied to the screen, not the presenter: destroying the screen cancels its page loads.
    const Engine::CancellationToken cancellation = added->GetCancellationTokenOnDestroy();
    Engine::Task<void> loading = model.InitLoadBlockedUserList(cancellation);
    co_await loading;
    UserListView* shown = view.Get();
    // Also stops when the list was closed and reopened during the load, since blockListView then
    // holds another screen.
    if (!*live || cancellation.IsCancellationRequested() || !shown || blockListView.Get() != shown) co_return;

    if (Brivel::AsyncScrollListView::AsyncScrollListView* list = shown->ScrollListView()) {
        // Subscribed before UpdateList, so a cell created during that call gets its click handler
        // too. The set is captured weakly because it owns this subscription; a strong capture
        // would make a cycle that keeps both alive.
        subscriptions->Add(list->OnCreateObs().Subscribe([this, weak = std::weak_ptr(subscriptions)](Brivel::AsyncScrollListView::AsyncListCellView* cell) {
            auto* unblock = dynamic_cast<UI::UserListUnblockItem*>(cell);
            const auto owned = weak.lock();
            if (!unblock || !owned) return;
            // No confirmation: the row goes once the server has answered.
            owned->Add(unblock->UnblockButtonClickObs().Subscribe(
                [this](const std::shared_ptr<UI::UserListUnblockItem::Data>& row) {
                    if (row) model.UnblockUser(row->mid).Forget();
                }));
        }));
    }
    shown->UpdateList(model.BlockedUserViewList());
    subscriptions->Add(shown->MoreLoadObs().Subscribe([this, view, cancellation](Engine::Rx::Unit) {
        if (UserListView* current = view.Get()) MoreLoadBlockedUserList(current, cancellation).Forget();
    }));
    // The explanation only once no load runs, so a list still loading never claims to be empty.
    auto showNone = [this, view] {
        if (UserListView* current = view.Get())
            current->ShowNoneObject(model.BlockedUserViewList().Count() == 0 && !model.IsLoading().Value());
    };
    // Either stream alone would miss a case: unblocking the last row changes only the count, while
    // a reload of an empty list that finds nothing changes only the loading flag.
    subscriptions->Add(model.BlockedUserViewList().ObserveCountChanged(true).Subscribe([showNone](int) { showNone(); }));
    subscriptions->Add(model.IsLoading().Subscribe([showNone](bool) { showNone(); }));
}

Engine::Task<void> BlockListPresenter::MoreLoadBlockedUserList(UserListView* view, Engine::CancellationToken cancellation) {
    if (!model.HasNext || model.IsLoading().Value() || !view) co_return;
    const auto live = alive;
    const Engine::ObjectRef<UserListView> ref(view);
    Engine::Task<void> loading = model.LoadMoreBlockedUserList(cancellation);
    co_await loading;
    if (!*live || cancellation.IsCancellationRequested()) co_return;
    UserListView* shown = ref.Get();
    if (!shown) co_return;
    // With 20 rows and index 19 in view, 19 equals 20 - 1 and the next page is requested; with
    // index 12 in view the chain stops until the user scrolls. It also ends once HasNext is false.
    if (shown->CurrentLastDisplayIndex() == model.BlockedUserViewList().Count() - 1)
        MoreLoadBlockedUserList(shown, cancellation).Forget();
}

void BlockListPresenter::ForgetView() {
    viewDisposable.SetDisposable({});
    blockListView = nullptr;
}

void BlockListPresenter::Close() {
    // Copied because ForgetView clears the member that is still needed to close the screen.
    Engine::ObjectRef<UserListView> view = blockListView;
    ForgetView();
    // Forgotten first, so the screen's closing stream finds nothing more to do.
    if (UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
    openState.Close();
}

void BlockListPresenter::Dispose() {
    if (openState.IsDisposed()) return;
    Engine::ObjectRef<UserListView> view = blockListView;
    ForgetView();
    viewDisposable.Dispose();
    if (UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
    // Comes last, so code run by this ending finds the view and its subscriptions already gone.
    openState.Dispose(true);
}

}  // namespace Tamsine::UserBlock
