/*
 * Shows the likers of one post in a user list view, fills it from the model and takes it down
 * again. Open adds a view or reuses the one held, waits for the first page, then binds rows,
 * paging and the empty text to it. A wait or a call into the caller's code can end the presenter
 * or let a newer opening in, so alive, openCount and likeListView are compared again afterwards.
 * Close, Dispose and the view's own closing stream pass through ForgetView before they end
 * openState.
 */
#include "app/likelist/Presenter.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/likelist/Model.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/userlist/UserListView.h"
#include "app/ui/userlist/UserListViewOpening.h"
#include "engine/core/Format.h"

namespace Tamsine::LikeList {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel, Model& model)
    : id(id), layerHandler(layerHandler), userModel(userModel), model(model) {
    UI::UserListView::RegisterTemplates();
    disposable.Add(model.ProfileObservable().Subscribe([this](const std::string& mid) {
        // Copied: the handler may open a screen that ends this opening.
        if (OnSelect select = onSelect) select(mid);
    }));
}

// The flag falls only after Dispose, whose own steps still need it true. An Open that resumes
// later holds its copy of the pointer, reads false and leaves without touching a member.
Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

UI::UserListView* Presenter::View() const { return likeListView.Get(); }

std::string Presenter::CountText(std::int64_t likeCount) {
    return Engine::Format(CountFormat, std::max<std::int64_t>(likeCount, 0));
}

Engine::Task<void> Presenter::Open(std::string targetPostId, std::int64_t targetLikeCount, GetDisposable getDisposable,
                                   OnSelect select, OnClose onClose) {
    if (openState.IsDisposed()) co_return;
    // Taken before the first wait: when a second Open raises openCount from 1 to 2, the first
    // resumes with opening 1, sees the mismatch and stops.
    const std::uint64_t opening = ++openCount;
    const auto live = alive;
    onSelect = std::move(select);
    viewDisposable.SetDisposable({});
    // A reuse replaces the callbacks: the earlier opening's close action is not run.
    if (!openState.Open({}, std::move(onClose), false) || !*live) co_return;
    // Filled only after openState.Open has returned, because the callback openState was built with
    // clears both fields.
    postId = targetPostId;
    likeCount = targetLikeCount;

    Engine::ObjectRef<UI::UserListView> view = likeListView;
    const bool reused = view.Get() && !view->Closed();
    if (!reused) {
        if (!ForgetView()) co_return;
        Engine::Task<UI::AddedUserListView> adding = UI::AddUserListViewFor(
            layerHandler, live, [this, opening] { return opening == openCount; },
            [this] { return openState.IsOpen(); });
        UI::AddedUserListView added = co_await adding;
        if (!added.view.Get()) {
            if (added.stands) openState.CloseQuietly();
            co_return;
        }
        view = added.view;
        likeListView = view;
        // ForgetView cancelled the old source, so the new view needs a fresh one; with the old
        // token its further pages would start out cancelled.
        viewCancel = Engine::CancellationTokenSource();
    }
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    viewDisposable.SetDisposable(Engine::Disposable(subscriptions));

    view->SetupOption(UI::UserListView::BackButton, Title, CountText(likeCount), "");
    subscriptions->Add(view->ClosingObservable().Subscribe([this, live, view](bool closing) {
        // An old view that reports its closing late must not end the opening that now shows
        // another view.
        if (!closing || !*live || likeListView.Get() != view.Get()) return;
        if (!ForgetView()) return;
        openState.Close();
    }));

    Engine::Task<bool> loading = model.Load(targetPostId);
    co_await loading;
    // While the page loaded, the presenter may have gone, a newer Open may have taken over, or the
    // view may have closed or been replaced. The flag is tested first, since the other tests read
    // members.
    if (!*live || opening != openCount || !openState.IsOpen() || !view.Get() || likeListView.Get() != view.Get())
        co_return;

    view->UpdateList(model.LikeDisplayData());
    subscriptions->Add(view->MoreLoadObs().Subscribe([this, targetPostId](Engine::Rx::Unit) { MoreLoad(targetPostId); }));
    // The empty-list text only once no load runs, so an empty screen never claims "no one" early.
    auto showNone = [this, view] {
        UI::UserListView* shown = view.Get();
        if (!shown) return;
        shown->ShowNoneObject(model.LikeDisplayData().Count() == 0 && !model.IsLoading().Value());
    };
    subscriptions->Add(model.LikeDisplayData().ObserveCountChanged(true).Subscribe([showNone](int) { showNone(); }));
    // The count and the loading flag can change in either order, so both streams run the same
    // test. With 0 rows and a load still running the text stays hidden, and the end of the load
    // shows it.
    subscriptions->Add(model.IsLoading().Subscribe([showNone](bool) { showNone(); }));

    if (getDisposable) {
        Engine::Disposable scope = getDisposable();
        // The factory is the caller's code and may have closed the list or ended the presenter.
        if (!*live || likeListView.Get() != view.Get()) {
            scope.Dispose();
            co_return;
        }
        if (!scope.IsEmpty()) screenScopes->Add(scope);
    }
    if (reused) view->MoveFront();
}

void Presenter::MoreLoad(const std::string& targetPostId) {
    if (openState.IsDisposed() || !likeListView.Get()) return;
    model.MoreLoad(targetPostId, viewCancel.Token()).Forget();
}

bool Presenter::ForgetView() {
    // The token is cancelled and the view forgotten before the scopes end, so caller code run by a
    // scope already finds no open view. The flag is copied first because that code may destroy the
    // presenter.
    viewCancel.Cancel();
    viewDisposable.SetDisposable({});
    likeListView = nullptr;
    // Swapped first: a scope's end may reach back here.
    auto scopes = std::exchange(screenScopes, std::make_shared<Engine::CompositeDisposable>());
    const auto live = alive;
    scopes->Dispose();
    return *live;
}

void Presenter::Close() {
    Engine::ObjectRef<UI::UserListView> view = likeListView;
    if (!ForgetView()) return;
    // Forgotten first, so the screen's closing stream finds nothing more to do.
    if (UI::UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
    openState.Close();
}

void Presenter::Dispose() {
    if (openState.IsDisposed()) return;
    const auto live = alive;
    disposable.Dispose();
    onSelect = nullptr;
    Engine::ObjectRef<UI::UserListView> view = likeListView;
    if (!ForgetView()) return;
    viewDisposable.Dispose();
    if (UI::UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
    openState.Dispose(true);
    // Ending openState can run the caller's close action, which may destroy the presenter, so the
    // member is reached only through the local flag.
    if (*live) screenScopes->Dispose();
}

}  // namespace Tamsine::LikeList
