/*
 * Runs the bulk-save grid from opening to closing: it starts the first page, adds the list view
 * and connects the view's buttons with the model's rows and selection. Open makes one Screen per
 * opening, shared by that opening's handlers, while State belongs to the presenter and serves all
 * its openings. The flows hold both by shared_ptr and test Gone again after waiting, because the
 * presenter may go while a dialog is up. A download asks first, passes the selection to
 * SaveSelectedThumbs and reports the result in a toast.
 */
#include "app/thumbnaildownload/presenter/ThumbnailDownloadPresenter.h"

#include <cmath>
#include <exception>
#include <string>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/rendering/CanvasCaptureCreator.h"
#include "app/thumbnaildownload/Define.h"
#include "app/thumbnaildownload/ThumbnailDownloadModel.h"
#include "app/thumbnaildownload/ThumbnailDownloadViewModel.h"
#include "app/thumbnaildownload/presenter/ThumbnailDownloadPresenterState.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/postsharing/PostSharingProgressView.h"
#include "app/ui/postsharing/PostSharingWatermark.h"
#include "app/ui/thumbnaildownload/ThumbnailDownloadListView.h"
#include "app/utility/TaskExtension.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/Vector2Int.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::ThumbnailDownload {

// One opening of the grid: its capture surfaces and what the handlers share.
struct ThumbnailDownloadPresenter::Screen {
    // The view can go while a handler waits, so handlers fetch it again after an await and test it
    // for null.
    Engine::ObjectRef<UI::ThumbnailDownloadListView> view;
    // Null when the surface could not be made; the piece that would sit on it is then left unset
    // too.
    std::shared_ptr<CanvasCapture::CanvasCaptureCreator> header;
    std::shared_ptr<CanvasCapture::CanvasCaptureCreator> footer;
    // Sits under the footer's canvas root, as the tag below sits under the header's.
    Engine::ObjectRef<UI::PostSharingWatermark> watermark;
    Engine::ObjectRef<Engine::GameObject> rentalPostTag;
    // Ends further-page loads with the presenter or the screen.
    std::shared_ptr<Engine::CancellationTokenSource> moreLoadCts;
    // A download asks or runs: a second press meanwhile is ignored.
    bool downloading = false;

    UI::ThumbnailDownloadListView* View() const { return view.Get(); }
};

namespace {

// Whole pixels of a size in canvas units, halves to even; a side outside the textures' range is 0.
int WholePixels(float units) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const float rounded = std::nearbyint(units);
    // Must come before the cast, since converting a float that int cannot hold is undefined. The
    // isfinite test catches NaN, which would pass both comparisons.
    if (!std::isfinite(rounded) || rounded < 0 || rounded > static_cast<float>(Engine::Texture::MaxSize)) return 0;
    return static_cast<int>(rounded);
}

std::int32_t RowCount(const ThumbnailDownloadModel& model) {
    const auto& rows = model.ViewModels().Value();
    return rows ? static_cast<std::int32_t>(rows->size()) : 0;
}

std::shared_ptr<ThumbnailDownloadViewModel> Row(const ThumbnailDownloadModel& model, std::int32_t index) {
    const auto& rows = model.ViewModels().Value();
    // The index comes from the view, and the rows may have been replaced by a shorter list since.
    // With 30 rows, 29 is the last index that gives a row.
    if (!rows || index < 0 || static_cast<std::size_t>(index) >= rows->size()) return nullptr;
    return (*rows)[static_cast<std::size_t>(index)];
}

// The first button pressed, or -1 when the dialog went without one.
Engine::Task<std::int32_t> FirstButton(UI::DialogLayer* dialog) {
    try {
        auto pressing = dialog->ButtonObs().ToTask({}, true);
        const std::int32_t choice = co_await pressing;
        co_return choice;
    } catch (const std::exception&) {
        // Both callers take 0 as OK and anything else as a refusal, so a dialog that goes away
        // confirms nothing.
        co_return -1;
    }
}

}  // namespace

ThumbnailDownloadPresenter::ThumbnailDownloadPresenter(Engine::Guid id, LayerHandler& layerHandler,
                                                       ThumbnailDownloadModel& model, ThumbTextureFactory& factory)
    : id(id), state(std::make_shared<State>(layerHandler, model, factory)) {
    // The screens it opens; registering twice does nothing.
    UI::ThumbnailDownloadListView::RegisterTemplate();
    UI::PostSharingProgressView::RegisterTemplate();
    // The subscription is stored inside state, so a strong pointer here would form a cycle and
    // keep state alive.
    const std::weak_ptr<State> weak = state;
    // Skip(1) passes over the current value sent on subscribing; only a later change of the filter
    // asks for a first page.
    state->subscriptions.Add(model.FilterType().AsObservable().Skip(1).Subscribe(
        [weak](const pb::GetPostListRequest_FilterType&) {
            const auto shared = weak.lock();
            if (!shared || shared->Gone()) return;
            Engine::Task<void> loading = shared->model.LoadAsync(true, shared->Token());
            loading.Forget();
        }));
}

ThumbnailDownloadPresenter::~ThumbnailDownloadPresenter() {
    // Flows that end inside the cancel below must not reach back into this presenter.
    state->alive = false;
    Dispose();
}

// Subscriptions go first, so a filter change during the teardown starts no load. The guard lets
// the destructor call this again after an explicit Dispose without a second cancel.
void ThumbnailDownloadPresenter::Dispose() {
    state->subscriptions.Dispose();
    state->disposable->Dispose();
    if (!state->allCts.IsCancellationRequested()) state->allCts.Cancel();
}

Engine::Task<void> ThumbnailDownloadPresenter::OpenAsync(Engine::CancellationToken token) {
    // Open works from the shared state alone, so an opening can end after this presenter has gone.
    return Open(state, std::move(token));
}

Engine::Task<void> ThumbnailDownloadPresenter::Open(std::shared_ptr<State> state, Engine::CancellationToken token) {
    if (state->Gone()) co_return;
    auto linkedCts = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({state->Token(), token}));
    ThumbnailDownloadModel& model = state->model;
    // Stops loads left from an earlier opening and puts the order back to descending, which the
    // SetArrowUp(true) below relies on. Selections stay, so the counts shown below may start above
    // 0.
    model.Clear();
    // Not awaited: the request runs while the view is being added. Rows that arrive before the
    // view is ready are counted by Setup, later ones reach it through the ViewModels subscription.
    Engine::Task<void> firstPage = model.LoadAsync(true, linkedCts->Token());
    firstPage.Forget();

    auto adding = state->layerHandler.AddFirstAsync<UI::ThumbnailDownloadListView>(
        LayerType::Middle, SubLayerType::ThumbnailDownloadListView, state->disposable);
    UI::ThumbnailDownloadListView* view = co_await adding;
    if (!view || view->Closed()) co_return;
    // The opening may have been cancelled while the view was being added. Nothing is connected to
    // the view yet, so it has to be closed here.
    if (state->Gone() || linkedCts->IsCancellationRequested()) {
        view->Close(true);
        co_return;
    }

    auto screen = std::make_shared<Screen>();
    screen->view = Engine::ObjectRef<UI::ThumbnailDownloadListView>(view);
    // Linked to the view and not to the caller's token: cancelling that token after the opening
    // does not stop further pages.
    screen->moreLoadCts = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({state->Token(), view->GetCancellationTokenOnDestroy()}));

    const std::weak_ptr<State> weak = state;
    const std::weak_ptr<Screen> weakScreen = screen;
    // Looks up a row and also drives the paging. The captures are weak, so the function given to
    // the view keeps neither state nor screen alive.
    auto getSource = [weak, weakScreen](std::int32_t index) -> std::shared_ptr<IReadOnlyThumbnailDownloadViewModel> {
        const auto shared = weak.lock();
        const auto open = weakScreen.lock();
        if (!shared || !shared->alive) return nullptr;
        // With 30 rows, asking for index 30 - MoreLoadMargin or above starts the next page.
        // Repeated requests are harmless, because LoadAsync returns at once while a load runs or
        // after the last page.
        if (open && !open->moreLoadCts->IsCancellationRequested() && index >= RowCount(shared->model) - MoreLoadMargin) {
            Engine::Task<void> more = shared->model.LoadAsync(false, open->moreLoadCts->Token());
            more.Forget();
        }
        return Row(shared->model, index);
    };
    view->Setup(model.FilterType().Value(), getSource, RowCount(model));
    view->UpdateSelectedCount(model.GetSelectedCount(), Define::MaxOnceDownloadCount);
    view->SetArrowUp(true);

    const Engine::Vector2 size = view->WatermarkSize();
    const Engine::Vector2Int pixels(WholePixels(size.x), WholePixels(size.y));
    try {
        // If the header fails after the footer was made, the footer stays usable, so each is
        // tested on its own below.
        screen->footer = std::make_shared<CanvasCapture::CanvasCaptureCreator>(pixels);
        screen->header = std::make_shared<CanvasCapture::CanvasCaptureCreator>(pixels);
    } catch (const std::exception& error) {
        // Without the surfaces the grid still works; a run then stops before saving anything.
        Engine::Debug::LogError(std::string("The bulk-save capture surfaces could not be made: ") + error.what());
    }
    // This handler holds screen strongly, which keeps the capture surfaces until the view is
    // destroyed and releases them then.
    view->OnDestroyAsObservable().Subscribe([screen](const Engine::Rx::Unit&) {
        if (screen->header) screen->header->Dispose();
        if (screen->footer) screen->footer->Dispose();
        if (!screen->moreLoadCts->IsCancellationRequested()) screen->moreLoadCts->Cancel();
    });
    if (screen->footer) screen->watermark = Engine::ObjectRef<UI::PostSharingWatermark>(view->SetupWatermark(screen->footer->CanvasRoot()));
    if (screen->header)
        screen->rentalPostTag = Engine::ObjectRef<Engine::GameObject>(view->SetupRentalPostTag(screen->header->CanvasRoot()));
    if (auto* strip = screen->watermark.Get()) {
        const auto [name, handle] = model.GetSelfUser();
        strip->Setup(name, handle, std::string(), false, false);
    }

    // TakeUntilDestroy ends these subscriptions with the view, so their handlers may hold state
    // and screen strongly.
    Engine::TakeUntilDestroy(view->BackObservable(), *view).Subscribe([state, screen](const Engine::Rx::Unit&) {
        Engine::Task<void> back = OnBack(state, screen);
        back.Forget();
    });
    Engine::TakeUntilDestroy(view->SelectItemObservable(), *view).Subscribe([state, screen](std::int32_t index) {
        OnSelect(state, screen, index);
    });
    // The choice goes only into the model, and the constructor's subscription starts the load.
    // Choosing the current filter again loads nothing, as that is no change.
    Engine::TakeUntilDestroy(view->PostTypeRp().AsObservable(), *view)
        .Subscribe([state](const pb::GetPostListRequest_FilterType& type) {
            if (!state->Gone()) state->model.SetFilterType(type);
        });
    Engine::TakeUntilDestroy(view->SortButtonObs(), *view).Subscribe([state, screen](const Engine::Rx::Unit&) {
        OnSort(state, screen);
    });
    Engine::TakeUntilDestroy(view->DownloadButtonObs(), *view).Subscribe([state, screen](const Engine::Rx::Unit&) {
        Engine::Task<void> download = OnDownload(state, screen);
        download.Forget();
    });
    // The current rows are sent on subscribing, so a page that came in since Setup is counted as
    // well.
    Engine::TakeUntilDestroy(model.ViewModels().AsObservable(), *view)
        .Subscribe([screen](const std::shared_ptr<ThumbnailDownloadModel::RowList>& rows) {
            if (auto* open = screen->View()) open->UpdateCount(rows ? static_cast<std::int32_t>(rows->size()) : 0);
        });
    // Selections kept from an earlier opening can make the button active from the start.
    view->SetActiveDownLoadButton(model.GetSelectedCount() > 0);
}

void ThumbnailDownloadPresenter::OnSelect(const std::shared_ptr<State>& state, const std::shared_ptr<Screen>& screen,
                                          int index) {
    if (state->Gone()) return;
    ThumbnailDownloadModel& model = state->model;
    const auto vm = Row(model, index);
    if (!vm) return;
    // Deselecting is not limited. With 95 pictures selected, a post of 5 is taken and one of 6 is
    // refused. The sum is made in 64 bits because GetSelectedCount may already be at the top of
    // the int range.
    if (!vm->IsSelected().Value() &&
        static_cast<std::int64_t>(model.GetSelectedCount()) + vm->PostImageCount() > Define::MaxOnceDownloadCount) {
        Engine::Task<UI::DialogLayer*> adding = state->layerHandler.AddDialog(LayerType::Front, state->disposable);
        // State and task are parameters and not captures: a coroutine keeps its parameters in its
        // own frame, while captures would go with the lambda when this method returns.
        auto showLimit = [](std::shared_ptr<State> state, Engine::Task<UI::DialogLayer*> adding) -> Engine::Task<void> {
            UI::DialogLayer* dialog = co_await adding;
            if (!dialog || state->Gone()) co_return;
            dialog->AddBody(Engine::Format(SelectLimitText, Define::MaxOnceDownloadCount)).AddPositiveButton(OkLabel);
        };
        Engine::Task<void> showing = showLimit(state, std::move(adding));
        showing.Forget();
        return;
    }
    vm->SetIsSelected(!vm->IsSelected().Value());
    if (auto* view = screen->View()) {
        view->SetActiveDownLoadButton(model.GetSelectedCount() > 0);
        view->UpdateSelectedCount(model.GetSelectedCount(), Define::MaxOnceDownloadCount);
    }
}

void ThumbnailDownloadPresenter::OnSort(const std::shared_ptr<State>& state, const std::shared_ptr<Screen>& screen) {
    if (state->Gone()) return;
    const bool isUp = state->model.Sort();
    if (auto* view = screen->View()) {
        view->SetArrowUp(isUp);
        // Sort does not notify the rows' subscribers, so the view is told here, although the count
        // itself is unchanged.
        view->UpdateCount(RowCount(state->model));
    }
}

Engine::Task<void> ThumbnailDownloadPresenter::OnBack(std::shared_ptr<State> state, std::shared_ptr<Screen> screen) {
    UI::ThumbnailDownloadListView* view = screen->View();
    if (!view || state->Gone()) co_return;
    // With nothing selected there is nothing to lose, so the screen closes without a question.
    if (state->model.GetSelectedCount() < 1) {
        view->Close(false);
        co_return;
    }
    auto adding = state->layerHandler.AddDialog(LayerType::Front, state->disposable);
    UI::DialogLayer* dialog = co_await adding;
    if (state->Gone()) co_return;
    // Without a dialog nobody can answer, so back closes the screen unasked.
    if (!dialog) {
        if (auto* open = screen->View()) open->Close(false);
        co_return;
    }
    dialog->AddBody(BackConfirmText).AddPositiveButton(OkLabel).AddNegativeButton(CancelLabel);
    Engine::Task<std::int32_t> answering = FirstButton(dialog);
    const std::int32_t choice = co_await answering;
    if (state->Gone() || choice != 0) co_return;
    // Fetched again, because the view may have been closed or destroyed while the dialog was open.
    if (auto* open = screen->View(); open && !open->Closed()) open->Close(false);
}

Engine::Task<void> ThumbnailDownloadPresenter::OnDownload(std::shared_ptr<State> state, std::shared_ptr<Screen> screen) {
    if (state->Gone() || screen->downloading || !screen->View()) co_return;
    // Taken once, so the question and the save work with the same number.
    const int n = state->model.GetSelectedCount();
    if (n == 0) co_return;
    screen->downloading = true;
    // Its destructor clears the flag on each way out of the coroutine, early returns and
    // exceptions included. Without it one refused dialog would block later downloads on this
    // screen.
    struct Done {
        std::shared_ptr<Screen> screen;
        ~Done() { screen->downloading = false; }
    } done{screen};

    auto adding = state->layerHandler.AddDialog(LayerType::Front, state->disposable);
    UI::DialogLayer* dialog = co_await adding;
    if (!dialog || state->Gone()) co_return;
    dialog->AddBody(Engine::Format(DownloadConfirmText, n)).AddPositiveButton(OkLabel).AddNegativeButton(CancelLabel);
    Engine::Task<std::int32_t> answering = FirstButton(dialog);
    const std::int32_t choice = co_await answering;
    UI::ThumbnailDownloadListView* view = screen->View();
    if (choice != 0 || state->Gone() || !view) co_return;

    // The raw header and footer pointers may be null. This coroutine's own screen pointer keeps
    // the objects behind them alive during the await.
    Engine::Task<bool> saving =
        SaveSelectedThumbs(state, n, screen->watermark, screen->rentalPostTag, screen->header.get(),
                           screen->footer.get(), view->GetCancellationTokenOnDestroy());
    const bool ok = co_await saving;
    if (state->Gone()) co_return;
    // The count is read from the model anew, whether or not the save succeeded.
    if (auto* open = screen->View())
        open->UpdateSelectedCount(state->model.GetSelectedCount(), Define::MaxOnceDownloadCount);
    Engine::Task<void> toast = ShowToast(state, ok ? SavedText : SaveFailedText);
    co_await toast;
}

Engine::Task<void> ThumbnailDownloadPresenter::ShowToast(std::shared_ptr<State> state, std::string message) {
    Engine::Task<UI::TopToastLayer*> adding =
        state->layerHandler.AddTopToast(std::move(message), ToastSeconds, state->Token());
    // A cancel while the toast is being added is an expected end, not an error to pass on to
    // OnDownload.
    Engine::Task<UI::TopToastLayer*> showing = TaskExtension::IgnoreOperationCanceledAsync(std::move(adding));
    UI::TopToastLayer* toast = co_await showing;
    if (!toast || state->Gone()) co_return;
    Engine::ObjectRef<UI::TopToastLayer> ref(toast);
    // Disposing the presenter closes a toast that is still showing. The reference is tested first,
    // since the toast may have gone by itself.
    state->disposable->Add(Engine::Disposable::Create([ref] {
        if (auto* open = ref.Get(); open && !open->Closed()) open->Close(true);
    }));
}

}  // namespace Tamsine::ThumbnailDownload
