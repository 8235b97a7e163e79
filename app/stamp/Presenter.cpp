/*
 * Opens the sticker and GIF picker and keeps its view in step with the model. WirePicker turns the
 * view's streams into work: the first show of a tab or a search starts a load, and a pick goes
 * into the history. A load binds the model's rows and can start a chain that fetches further pages
 * at the end of the list. The last tab and row positions live in the presenter, so a reopened
 * picker can return to them. Since the presenter or the view may go during a wait, coroutines then
 * check the shared alive flag first and fetch the view again.
 */
#include "app/stamp/Presenter.h"

#include <exception>
#include <utility>

#include "app/asset/GifLoader.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/stamp/Model.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/Debug.h"
#include "engine/rx/Factories.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Stamp {

namespace {

using UI::StampView::StampScrollView;
using UI::StampView::StampView;

// Both streams complete without a value, so a caller can subscribe without first asking whether a
// picker opened; the view pointer is null.
Presenter::StampViewObs NothingOpened() {
    return {Engine::Rx::Empty<std::string>(), Engine::Rx::Empty<bool>(), nullptr};
}

// A load's indicator, hidden on every exit while its picker is still there.
class LoadingIndicator {
public:
    LoadingIndicator(const Engine::ObjectRef<StampView>& view, Engine::Disposable scope)
        : view(view), scope(std::move(scope)) {}
    ~LoadingIndicator() { Hide(); }
    LoadingIndicator(const LoadingIndicator&) = delete;
    LoadingIndicator& operator=(const LoadingIndicator&) = delete;
    // The scope is disposed only while the picker exists. The empty one put in its place makes a
    // second call, such as the destructor's, do nothing.
    void Hide() {
        if (view.Get()) scope.Dispose();
        scope = Engine::Disposable::Empty();
    }

private:
    Engine::ObjectRef<StampView> view;
    Engine::Disposable scope;
};

// Stickers or GIFs in the rows: a page that added none ends the chain, even while the model still
// offers more (trending GIFs are one page whatever came back).
std::size_t ItemCount(const RowCollection& rows) {
    std::size_t count = 0;
    for (const RowRecord& row : rows) {
        // Rows of other kinds add nothing: two groups of 3 and 2 addresses give 5, whatever stands
        // between them.
        if (auto* stickers = dynamic_cast<const UI::StampView::StickerItemGroupData*>(row.get()))
            count += stickers->urls.size();
        else if (auto* gifs = dynamic_cast<const UI::StampView::GifItemGroupData*>(row.get()))
            count += gifs->urls.size();
    }
    return count;
}

// Once per failure; the message stays out, as a request's address in it would carry the GIF
// service's key. A cancelled load is no failure.
void LogFailure(const char* what, const std::exception_ptr& error) {
    // Rethrowing lets the handlers sort the failure by type, with cancellation caught ahead of the
    // catch-all. The pointer must not be null, which callers test before they call.
    try {
        std::rethrow_exception(error);
    } catch (const Engine::OperationCanceledException&) {
    } catch (...) {
        Engine::Debug::LogWarning(std::string("Stamp.Presenter: ") + what + " failed");
    }
}

}  // namespace

// Works with or without a running chain. Cancelling comes before disposing, so pages under way
// that hold the token see the request, and the empty disposable takes the place of the end-of-list
// subscription.
void Presenter::TabChain::End() {
    if (cancellation) {
        cancellation->Cancel();
        cancellation->Dispose();
        cancellation.reset();
    }
    subscription.SetDisposable(Engine::Disposable::Empty());
}

Presenter::Presenter(Engine::Guid id, Model* model, LayerHandler* layerHandler, IGifLoader* gifLoader)
    : id(std::move(id)), model(model), layerHandler(layerHandler), gifLoader(gifLoader) {}

// Two guards are needed: disposed stops callbacks while the presenter exists, and the shared flag
// stops those that run after its members are gone. That is why checks elsewhere read the flag
// first.
Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

// A picker that has begun to close counts as not open, even while Layer() still returns it. The
// record in current is read only after Layer() gave a view.
StampView* Presenter::OpenLayer() const {
    StampView* view = Layer();
    return view && !current->closing && !view->Closed() ? view : nullptr;
}

// ---- opening

Engine::Task<Presenter::StampViewObs> Presenter::OpenStampView(bool isOpenPrev, std::vector<StampTab> activeTabTypes) {
    // The lambda captures nothing and takes its values as parameters. Parameters are kept in the
    // coroutine frame, whereas captures would live in the lambda object, which ends with this
    // statement while the coroutine may still be waiting. The other coroutines here are built the
    // same way.
    return [](std::shared_ptr<bool> alive, Presenter* self, bool isOpenPrev,
              std::vector<StampTab> tabs) -> Engine::Task<StampViewObs> {
        // A second tap while the first picker's layout still loads would open two.
        if (self->disposed || self->opening || !self->model || !self->layerHandler) co_return NothingOpened();
        self->opening = true;
        StampView* view = nullptr;
        try {
            auto adding = self->layerHandler->AddFirstAsync<StampView>(LayerType::Front, SubLayerType::StampView);
            view = co_await adding;
        } catch (...) {
            // The presenter may have been destroyed during the wait, so the flag is reset only if
            // it still exists; the exception reaches the caller either way.
            if (*alive) self->opening = false;
            throw;
        }
        // A view that arrives after the presenter's end has nobody to wire or close it, so it is
        // disposed here, through locals only.
        if (!*alive) {
            if (view) view->Dispose();
            co_return NothingOpened();
        }
        self->opening = false;
        if (!view) co_return NothingOpened();
        // Disposed but not destroyed: members may still be read, so opening was reset first, but
        // the view is not wired.
        if (self->disposed) {
            view->Dispose();
            co_return NothingOpened();
        }
        co_return self->WirePicker(*view, isOpenPrev, tabs);
    }(alive, this, isOpenPrev, std::move(activeTabTypes));
}

Presenter::StampViewObs Presenter::WirePicker(StampView& view, bool isOpenPrev,
                                               const std::vector<StampTab>& activeTabTypes) {
    auto opened = std::make_shared<Opening>();
    opened->view = &view;
    opened->shownTab = view.CurrentTabTypeRp().Value();
    // Set before any subscription, because the sticker load can start inside its Subscribe call
    // and finds the picker through Layer().
    current = opened;
    const std::shared_ptr<bool> living = alive;
    Presenter* self = this;
    // The flag is tested first, since reading disposed through self is valid only while the
    // presenter exists.
    const auto usable = [living, self] { return *living && !self->disposed; };
    const Engine::Rx::Observable<StampTab> tabs = view.CurrentTabTypeRp();

    // The tab shown last is kept apart from the view, which may be gone when its closing ends.
    Engine::TakeUntilDestroy(tabs, view).Subscribe([opened](const StampTab& tab) { opened->shownTab = tab; });
    // Each tab loads on its first show; the tab starts on stickers, so that one loads at once.
    Engine::TakeUntilDestroy(tabs.First([](const StampTab& tab) { return tab == StampTab::Sticker; }), view)
        .Subscribe([usable, self, isOpenPrev](const StampTab&) {
            // With isOpenPrev the last argument is false and the rows the model kept are shown
            // again. Force is needed because the model may already hold the empty word from an
            // earlier picker, which would otherwise end the load as a repeat.
            if (usable()) self->LoadSticker("", true, !isOpenPrev).Forget();
        });
    Engine::TakeUntilDestroy(tabs.First([](const StampTab& tab) { return tab == StampTab::Gif; }), view)
        .Subscribe([usable, self, isOpenPrev](const StampTab&) {
            if (usable()) self->LoadGif("", true, !isOpenPrev).Forget();
        });

    if (StampScrollView* stickers = view.StickerList()) {
        Engine::TakeUntilDestroy(stickers->SearchObs(), view).Subscribe([usable, self](const std::string& word) {
            // Not forced, so searching again for the word already shown does nothing.
            if (usable()) self->LoadSticker(word, false, true).Forget();
        });
        Engine::TakeUntilDestroy(stickers->DisplayIndexObs(), view).Subscribe([usable, self](const int& index) {
            // -1 is a list showing no row (not bound yet, or hidden): the row to come back to stays.
            if (usable() && index >= 0) self->lastStickerDisplayIndex = index;
        });
    }
    if (StampScrollView* gifs = view.GifList()) {
        Engine::TakeUntilDestroy(gifs->SearchObs(), view).Subscribe([usable, self](const std::string& word) {
            if (usable()) self->LoadGif(word, false, true).Forget();
        });
        Engine::TakeUntilDestroy(gifs->DisplayIndexObs(), view).Subscribe([usable, self](const int& index) {
            // -1 is a list showing no row (not bound yet, or hidden): the row to come back to stays.
            if (usable() && index >= 0) self->lastGifDisplayIndex = index;
        });
    }

    // An empty list leaves the tabs as the view has them.
    if (!activeTabTypes.empty()) view.SetActiveTabs(activeTabTypes);
    // Comes after the subscriptions, so that a return to the GIF tab updates shownTab and starts
    // that tab's first load.
    view.SetSelectTab(prevSelectedTab);

    Engine::TakeUntilDestroy(view.ClosingObservable(), view).Subscribe([usable, self, opened](const bool& closing) {
        // Either value marks the picker as closing, which makes OpenLayer refuse it; only false
        // goes on to keep the tab and free the GIFs. The mark goes on the captured record, not on
        // current, which may belong to a newer picker by then.
        opened->closing = true;
        if (closing || !usable()) return;
        self->prevSelectedTab = opened->shownTab;
        // Decoded GIFs that no image shows any more are freed with the picker.
        if (self->gifLoader) self->gifLoader->Gif().ClearUnusedAll();
    });

    // The presenter's dispose closes it; the one before has closed already (one at a time).
    Engine::ObjectRef<StampView> picker(&view);
    openPicker.SetDisposable(Engine::Disposable::Create([picker] {
        // The reference gives null once the view is gone, so disposing late finds nothing to
        // close.
        StampView* open = picker.Get();
        if (open && !open->Closed()) open->Dispose();
    }));

    // Picks come from taps in the view and, through pickSubject, from SelectGif; both end when the
    // view is destroyed.
    const Engine::Rx::Observable<std::string> picks = Engine::TakeUntilDestroy(
        Engine::Rx::Merge(view.SelectedGifObs(), Engine::Rx::Observable<std::string>(pickSubject)), view);
    picks.Subscribe([usable, self, opened](const std::string& url) {
        if (!usable()) return;
        // The tab on show decides the list, not the address: one passed to SelectGif while the GIF
        // tab is up goes into the GIF history.
        if (opened->shownTab == StampTab::Sticker)
            self->model->SaveStickerHistory(url);
        else
            self->model->SaveGifHistory(url);
    });
    return StampViewObs{picks, view.ClosingObservable(), &view};
}

void Presenter::SetUsingStickerUrls(std::vector<std::string> urls) {
    if (model) model->SetUsingStickerUrls(std::move(urls));
}

// Reaches only the picker that exists now; a call made before opening is not remembered.
void Presenter::SetSelectConfirm(bool isShowConfirm) {
    if (StampView* view = Layer()) view->IsShowConfirm = isShowConfirm;
}

// ---- loads

Engine::Task<void> Presenter::LoadSticker(std::string word, bool force, bool isModelLoad) {
    // force skips the repeat check. isModelLoad false asks for the rows the model already has and
    // ignores the word, but falls back to a real load if the model has not loaded once.
    return [](std::shared_ptr<bool> alive, Presenter* self, std::string word, bool force,
              bool isModelLoad) -> Engine::Task<void> {
        Model* model = self->model;
        StampView* view = self->Layer();
        if (self->disposed || !model || !view || !view->StickerList()) co_return;
        // A model without a word gives an empty optional, which equals no string, so the load goes
        // on.
        if (!force && model->StickerSearchWord() == word) co_return;
        // Ended before the new load, so that a page still under way for the old word is cancelled
        // and no further one starts.
        self->stickerChain.End();
        const std::int32_t prevIndex = self->lastStickerDisplayIndex;
        Engine::ObjectRef<StampView> picker(view);
        std::exception_ptr failure;
        try {
            if (isModelLoad || !model->IsStickerLoadOnce()) {
                // The indicator belongs to this block, so it is hidden before the rows are bound
                // and also when the load throws. The view's token cancels the load when the picker
                // is destroyed.
                LoadingIndicator indicator(picker, view->StickerList()->LoadingScope());
                auto loading = model->LoadStickerList(word, view->GetCancellationTokenOnDestroy());
                co_await loading;
            } else {
                // Restore: the rows stay, the field shows their word; only the sections of the
                // trending view can have changed since.
                const std::string shownWord = model->StickerSearchWord().value_or("");
                view->StickerList()->SetSearchWord(shownWord);
                if (shownWord.empty()) {
                    LoadingIndicator indicator(picker, view->StickerList()->LoadingScope());
                    // The used stickers are rebuilt at once, while the recent ones have to be
                    // awaited.
                    model->ReloadStickerUsingList();
                    auto reloading = model->ReloadStickerHistory(view->GetCancellationTokenOnDestroy());
                    co_await reloading;
                }
            }
        } catch (...) {
            // Kept until the presenter has been checked, so a failure that arrives after its end
            // is not logged.
            failure = std::current_exception();
        }
        if (!*alive || self->disposed) co_return;
        if (failure) {
            LogFailure("the sticker load", failure);
            co_return;
        }
        // The earlier pointer may dangle after the wait; the reference gives null if the view has
        // been destroyed.
        view = picker.Get();
        if (!view || !view->StickerList()) co_return;
        StampScrollView& list = *view->StickerList();
        list.ReloadData(model->StickerListData());
        list.ReloadSearchHistoryData(model->StickerSearchHistoryData());
        // After binding, so that the end of the list is judged on the new rows.
        self->StartMoreLoadChain(*view, true);
        // Binding went back to the top; the row the user saw is the one to come back to.
        self->lastStickerDisplayIndex = prevIndex;
        // If row 12 was the last one seen, a restored list scrolls back to 12, while a fresh load
        // is left at the top.
        if (!isModelLoad) self->RestoreScroll(*view, true, prevIndex).Forget();
    }(alive, this, std::move(word), force, isModelLoad);
}

Engine::Task<void> Presenter::LoadGif(std::string word, bool force, bool isModelLoad) {
    // Takes the same arguments as LoadSticker. Its restore waits for nothing: the word goes back
    // into the field and the kept rows are bound again.
    return [](std::shared_ptr<bool> alive, Presenter* self, std::string word, bool force,
              bool isModelLoad) -> Engine::Task<void> {
        Model* model = self->model;
        StampView* view = self->Layer();
        if (self->disposed || !model || !view || !view->GifList()) co_return;
        if (!force && model->GifSearchWord() == word) co_return;
        self->gifChain.End();
        const std::int32_t prevIndex = self->lastGifDisplayIndex;
        Engine::ObjectRef<StampView> picker(view);
        std::exception_ptr failure;
        try {
            if (!isModelLoad && model->IsGifLoadOnce()) {
                view->GifList()->SetSearchWord(model->GifSearchWord().value_or(""));
            } else {
                LoadingIndicator indicator(picker, view->GifList()->LoadingScope());
                auto loading = model->LoadGifList(word, view->GetCancellationTokenOnDestroy());
                co_await loading;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!*alive || self->disposed) co_return;
        if (failure) {
            LogFailure("the GIF load", failure);
            co_return;
        }
        view = picker.Get();
        if (!view || !view->GifList()) co_return;
        StampScrollView& list = *view->GifList();
        list.ReloadData(model->GifListData());
        list.ReloadSearchHistoryData(model->GifSearchHistoryData());
        // Trending GIFs are one page; a restored search pages on from where it was.
        if (!model->GifSearchWord().value_or("").empty()) self->StartMoreLoadChain(*view, false);
        self->lastGifDisplayIndex = prevIndex;
        if (!isModelLoad) self->RestoreScroll(*view, false, prevIndex).Forget();
    }(alive, this, std::move(word), force, isModelLoad);
}

void Presenter::StartMoreLoadChain(StampView& view, bool sticker) {
    TabChain& chain = sticker ? stickerChain : gifChain;
    StampScrollView* list = sticker ? view.StickerList() : view.GifList();
    if (!list) return;
    chain.End();
    // The linked source fires when the tab's chain is ended or when the picker is destroyed, so
    // one token covers both.
    chain.cancellation = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({view.GetCancellationTokenOnDestroy()}));
    const Engine::CancellationToken token = chain.cancellation->Token();
    const std::shared_ptr<bool> living = alive;
    Presenter* self = this;
    // The token is checked as well as the subscription being dropped, so an end-of-list event
    // delivered after End() starts no page.
    const auto onEnd = [living, self, sticker, token](const Engine::Rx::Unit&) {
        if (!*living || self->disposed || token.IsCancellationRequested()) return;
        if (sticker)
            self->MoreLoadSticker(token).Forget();
        else
            self->MoreLoadGif(token).Forget();
    };
    chain.subscription.SetDisposable(Engine::TakeUntilDestroy(list->MoreLoadObs(), view).Subscribe(onEnd));
}

Engine::Task<void> Presenter::RestoreScroll(StampView& view, bool sticker, std::int32_t index) {
    // Trending GIFs have no chain, so their restore falls back to the view's token.
    TabChain& chain = sticker ? stickerChain : gifChain;
    // A later load of the tab ends its chain, and with it this restore.
    Engine::CancellationToken token =
        chain.cancellation ? chain.cancellation->Token() : view.GetCancellationTokenOnDestroy();
    return [](std::shared_ptr<bool> alive, Presenter* self, Engine::ObjectRef<StampView> picker, bool sticker,
              std::int32_t index, Engine::CancellationToken token) -> Engine::Task<void> {
        // ScrollTo may make the list report another row, which would overwrite the remembered one,
        // so the wanted index is written after it.
        const auto scroll = [&] {
            StampView* view = picker.Get();
            StampScrollView* list = view ? (sticker ? view->StickerList() : view->GifList()) : nullptr;
            if (!list) return;
            list->ScrollTo(index);
            (sticker ? self->lastStickerDisplayIndex : self->lastGifDisplayIndex) = index;
        };
        scroll();
        // A picker that has just opened lays its list out in the coming frame, which the first
        // scroll cannot reach beyond.
        try {
            auto frame = Engine::Tasks::NextFrame(token);
            co_await frame;
        } catch (const Engine::OperationCanceledException&) {
            // A cancelled wait is a normal end here: the picker has gone or another load has taken
            // over the tab.
            co_return;
        }
        if (!*alive || self->disposed || token.IsCancellationRequested()) co_return;
        scroll();
    }(alive, this, Engine::ObjectRef<StampView>(&view), sticker, index, std::move(token));
}

Engine::Task<void> Presenter::MoreLoadSticker(Engine::CancellationToken token) {
    return [](std::shared_ptr<bool> alive, Presenter* self, Engine::CancellationToken token) -> Engine::Task<void> {
        Model* model = self->model;
        StampView* view = self->Layer();
        if (self->disposed || !model || !view || !view->StickerList()) co_return;
        // The end of the list can be reported again while a page is still loading; such a repeat
        // is dropped here.
        if (!model->CanStickerMoreLoad() || model->IsStickerLoading()) co_return;
        Engine::ObjectRef<StampView> picker(view);
        const std::size_t before = ItemCount(model->StickerListData());
        std::exception_ptr failure;
        try {
            auto paging = model->MoreLoadStickerList(token);
            co_await paging;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!*alive || self->disposed) co_return;
        // The chain is not ended by a failure, so reaching the end of the list again tries once
        // more if the model still offers a page.
        if (failure) {
            LogFailure("a sticker page", failure);
            co_return;
        }
        view = picker.Get();
        if (!view || !view->StickerList()) co_return;
        view->StickerList()->Reload();
        // A page too short to fill the view leaves the list at its end, so the next one is fetched
        // at once. Growing from 40 items to 45 while still at the bottom loads again; staying at
        // 45 stops.
        if (view->StickerList()->IsScrollBottom() && !token.IsCancellationRequested() &&
            ItemCount(model->StickerListData()) > before)
            self->MoreLoadSticker(token).Forget();
    }(alive, this, std::move(token));
}

Engine::Task<void> Presenter::MoreLoadGif(Engine::CancellationToken token) {
    // The GIF counterpart of MoreLoadSticker. It runs for searches only, as LoadGif starts no
    // chain for the trending list.
    return [](std::shared_ptr<bool> alive, Presenter* self, Engine::CancellationToken token) -> Engine::Task<void> {
        Model* model = self->model;
        StampView* view = self->Layer();
        if (self->disposed || !model || !view || !view->GifList()) co_return;
        if (!model->CanGifMoreLoad() || model->IsGifLoading()) co_return;
        Engine::ObjectRef<StampView> picker(view);
        const std::size_t before = ItemCount(model->GifListData());
        std::exception_ptr failure;
        try {
            auto paging = model->MoreLoadGifList(token);
            co_await paging;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!*alive || self->disposed) co_return;
        if (failure) {
            LogFailure("a GIF page", failure);
            co_return;
        }
        view = picker.Get();
        if (!view || !view->GifList()) co_return;
        view->GifList()->Reload();
        // The token is checked again because a new search may have ended this chain during the
        // wait, and the next page would then be asked for on behalf of the old one.
        if (view->GifList()->IsScrollBottom() && !token.IsCancellationRequested() &&
            ItemCount(model->GifListData()) > before)
            self->MoreLoadGif(token).Forget();
    }(alive, this, std::move(token));
}

// ---- picks and closing from outside

void Presenter::SelectGif(const std::string& url) {
    // An empty address, or a picker already closing, is ignored: no pick is sent and nothing is
    // closed.
    StampView* view = OpenLayer();
    if (!view || url.empty()) return;
    const std::shared_ptr<bool> living = alive;
    Engine::ObjectRef<StampView> picker(view);
    // Sent before closing, because the picks stream ends with the view.
    pickSubject.OnNext(url);
    // A caller may have closed the picker, or destroyed this presenter, on the pick.
    if (!*living) {
        // Only locals are used on this path, as OpenLayer would read members that no longer exist.
        if (StampView* still = picker.Get(); still && !still->Closed()) still->Close(false);
        return;
    }
    // Looked up again, so a picker that a subscriber has already closed is not closed twice.
    if ((view = OpenLayer())) view->Close(false);
}

// Does nothing when no picker is open or one is already closing.
void Presenter::CloseStampView() {
    if (StampView* view = OpenLayer()) view->Close(false);
}

// The destructor calls this too, so a second call returns at once. disposed is set first:
// callbacks set off by ending the chains or disposing the view then find the presenter unusable,
// and the shown tab is not stored for a next picker.
void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    stickerChain.End();
    gifChain.End();
    openPicker.Dispose();
}

}  // namespace Tamsine::Stamp
