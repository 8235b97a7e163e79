/*
 * Adds a thumbnail grid to the post viewer and switches between the two through `currentViewMode`,
 * which ChangeView and OnBack read to decide what to open, hide or close. OpenThumbListCore loads
 * the grid, wires its taps, closing, count and sort events into `gridDisposable`, and sets the
 * mode last. Header values are kept apart from the grid, so they can be set before one exists and
 * are applied when it arrives. Since loading suspends, `thumbListOpening` holds off a second load,
 * and `clearGeneration` and `alive` reveal a Clear or a destruction that happened meanwhile.
 */
#include "app/post/presenter/PostThumbPresenter.h"

#include <utility>

#include "app/define/LayerType.h"
#include "app/post/Model.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/post/PostThumbListView.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::Post {

// The throttle matters because back means something else in each mode: in Post a doubled press
// would first bring the grid back and then, now in List, close both grid and viewer.
PostThumbPresenter::PostThumbPresenter(Engine::Guid id, Model& model, ISceneHandler* sceneHandler,
                                       LayerHandler& layerHandler, const IMasterHandler* masterHandler,
                                       Audio::AudioPlayer* audioPlayer, const IReadOnlyFollowModel& followModel,
                                       ThumbTextureFactory& thumbnailFactory,
                                       Coord::CoordAvatarSelectPresenter* avatarSelectPresenter,
                                       CheckContinueDraft checkContinueDraft, bool isEmphasizeSelf)
    : PostPresenter(id, model, sceneHandler, layerHandler, masterHandler, audioPlayer, followModel, thumbnailFactory,
                    avatarSelectPresenter, std::move(checkContinueDraft)),
      isEmphasizeSelf(isEmphasizeSelf) {
    // The header's back and the back key may both fire for one press.
    disposable->Add(backSubject.AsObservable()
                        .ThrottleFirstFrame(BackThrottleFrames)
                        .Subscribe([this](const Engine::Rx::Unit&) { OnBack(); }));
}

// The subscriptions go before the grid is closed, since their handlers use this object and closing
// would otherwise call into it halfway through destruction.
PostThumbPresenter::~PostThumbPresenter() {
    gridDisposable.Dispose();
    headerDisposable.Dispose();
    if (AbstractSubLayer* grid = thumbListView.Get()) {
        thumbListView = {};
        grid->Close(true);
    }
}

UI::IPostThumbView* PostThumbPresenter::ThumbListView() const { return ThumbView(); }

// The grid is held as a plain screen, so the interface is reached by a cast at each use; an empty
// or expired reference gives null.
UI::IPostThumbView* PostThumbPresenter::ThumbView() const {
    return dynamic_cast<UI::IPostThumbView*>(thumbListView.Get());
}

UI::PostThumbListView* PostThumbPresenter::Grid() const {
    return dynamic_cast<UI::PostThumbListView*>(thumbListView.Get());
}

// A screen that is not an IPostThumbView is treated like null, so a held grid can always be used
// through the interface. The previous grid is neither closed nor unsubscribed here, and the view
// mode stays as it is.
void PostThumbPresenter::SetThumbView(AbstractSubLayer* view) {
    thumbListView = view && dynamic_cast<UI::IPostThumbView*>(view) ? Engine::ObjectRef<AbstractSubLayer>(view)
                                                                      : Engine::ObjectRef<AbstractSubLayer>();
}

void PostThumbPresenter::Clear() {
    // Marks a grid that is still loading as outdated: a load begun at generation 4 finds 5 on
    // arrival and closes its grid instead of showing it.
    ++clearGeneration;
    isHeaderParamCacheOnce = false;
    headerDisposable.Clear();
    if (AbstractSubLayer* grid = thumbListView.Get()) {
        // This drops the closing subscription that would normally reset the mode, which is why
        // Full is set by hand below.
        gridDisposable.Clear();
        thumbListView = {};
        currentViewMode.SetValue(ViewMode::Full);
        grid->Close(true);
    }
    PostPresenter::Clear();
}

// ---- opening, view changes and taps

Engine::Task<void> PostThumbPresenter::OpenThumbList() { return OpenThumbListCore(alive, this); }

// True means that a grid exists, even if TemporaryShow declined and the mode was left alone.
// OpenThumbListCore relies on this to avoid loading a second grid beside the kept one.
bool PostThumbPresenter::ShowKeptGrid() {
    UI::IPostThumbView* grid = ThumbView();
    if (!grid) return false;
    if (grid->TemporaryShow()) currentViewMode.SetValue(ViewMode::List);
    if (IsViewOpen()) postView.Get()->MoveBack();
    return true;
}

// Every awaited task is named first: g++ 12 destroys the temporaries of a co_await expression twice.
Engine::Task<void> PostThumbPresenter::OpenThumbListCore(std::shared_ptr<bool> alive, PostThumbPresenter* self) {
    if (self->ShowKeptGrid() || self->thumbListOpening) co_return;
    // Flag and generation are both taken before the first suspension, so a call or a Clear during
    // the load is noticed.
    self->thumbListOpening = true;
    const std::uint64_t generation = self->clearGeneration;
    // Handed to the presenter's disposables: a disposal while it loads closes it on arrival.
    auto adding = self->layerHandler.AddOverlappingAsync<UI::PostThumbListView>(
        LayerType::Back, self->ThumbViewSubLayerType(), Engine::Color{}, self->disposable);
    UI::PostThumbListView* arrived = nullptr;
    try {
        arrived = co_await adding;
    } catch (...) {
        // Without this a failed load would block all later openings. The exception still goes on
        // to whoever awaits the task.
        if (*alive) self->thumbListOpening = false;
        throw;
    }
    const Engine::ObjectRef<UI::PostThumbListView> gridRef(arrived);
    // With the presenter gone nobody else would close the grid, and `self` must not be touched.
    if (!*alive) {
        if (UI::PostThumbListView* grid = gridRef.Get(); grid && !grid->Closed()) grid->Close(true);
        co_return;
    }
    // Cleared ahead of the early returns below, so a null or outdated arrival does not block the
    // next opening.
    self->thumbListOpening = false;
    UI::PostThumbListView* grid = gridRef.Get();
    if (!grid) co_return;
    if (self->disposable->IsDisposed() || generation != self->clearGeneration) {
        if (!grid->Closed()) grid->Close(true);
        co_return;
    }

    // The grid may outlive the presenter while it closes.
    grid->Setup(static_cast<std::int32_t>(self->model.PostInfos().Count()),
                [self, alive](std::int32_t index) { return *alive ? self->GetSource(index) : nullptr; },
                self->isEmphasizeSelf);
    // Subscriptions of an earlier grid can still be here, as its closing handler only forgets the
    // grid.
    self->gridDisposable.Clear();
    self->gridDisposable.Add(Engine::TakeUntilDestroy(grid->SelectObservable(), *grid)
                                 .Subscribe([self](std::int32_t index) { self->OnSelect(index); }));
    self->gridDisposable.Add(Engine::TakeUntilDestroy(grid->ClosingObservable(), *grid)
                                 .Where([](bool closing) { return closing; })
                                 .Take(1)
                                 .Subscribe([self, gridRef](bool) {
                                     // Another grid may have taken the place by the time this one
                                     // closes; its mode and reference must then stay untouched.
                                     if (self->thumbListView.Get() != gridRef.Get()) return;
                                     self->currentViewMode.SetValue(ViewMode::Full);
                                     self->thumbListView = {};
                                 }));
    // Has to come before the header, because ApplyHeader finds the grid through this reference and
    // does nothing while it is empty.
    self->thumbListView = gridRef;
    if (self->isHeaderParamCacheOnce)
        self->SetupHeader(self->isLightUi, self->title, self->subTitle, self->sortIndex, self->sortNames);
    self->gridDisposable.Add(
        Engine::TakeUntilDestroy(self->model.PostGroupInfosCountRp().AsObservable(), *grid)
            .Subscribe([gridRef](std::int32_t count) {
                if (UI::PostThumbListView* open = gridRef.Get()) open->UpdateCount(count);
            }));
    // After a change of order other posts lie at the same scroll position, so the position is
    // reset.
    self->gridDisposable.Add(Engine::TakeUntilDestroy(self->SortChangeObservable(), *grid)
                                 .Subscribe([gridRef](std::int32_t) {
                                     if (UI::PostThumbListView* open = gridRef.Get()) open->ResetScrollPosition();
                                 }));
    // Set last, so whoever watches the mode finds the grid stored, subscribed and with its header.
    self->currentViewMode.SetValue(ViewMode::List);
}

Engine::Task<void> PostThumbPresenter::ChangeView() { return ChangeViewCore(this); }

// Nothing touches the presenter after an await.
Engine::Task<void> PostThumbPresenter::ChangeViewCore(PostThumbPresenter* self) {
    switch (self->currentViewMode.Value()) {
        case ViewMode::Full: {
            Engine::Task<void> opening = self->OpenThumbList();
            co_await opening;
            break;
        }
        // Only the layers change here; the mode stays List until the caller sets it, as
        // ShowViewerInFront does.
        case ViewMode::List:
            if (UI::IPostThumbView* grid = self->ThumbView()) {
                grid->TemporaryHidden();
                if (self->IsViewOpen()) self->postView.Get()->MoveFront();
            }
            break;
        case ViewMode::Post:
            // Post without a grid has nothing to go back to. With one, OpenThumbList takes the
            // ShowKeptGrid path and loads nothing.
            if (self->thumbListView.Get()) {
                Engine::Task<void> showing = self->OpenThumbList();
                co_await showing;
            }
            break;
    }
}

void PostThumbPresenter::MoveViewerTo(std::int32_t vIndex) {
    if (IsViewOpen()) postView.Get()->SetIndex(vIndex, 0, true, false);
}

// ChangeView acts on the mode it finds, so it must run while that is still List and hide the grid.
// With Post set first it would take the Post branch and show the grid again.
void PostThumbPresenter::ShowViewerInFront() {
    Engine::Task<void> changing = ChangeView();
    changing.Forget();
    currentViewMode.SetValue(ViewMode::Post);
}

void PostThumbPresenter::OnSelect(std::int32_t index) {
    if (!IsViewOpen()) return;
    // The viewer moves while still behind the grid, so it comes to the front already at the tapped
    // post. With no viewer open a tap does nothing.
    MoveViewerTo(index);
    ShowViewerInFront();
}

// ---- back

void PostThumbPresenter::OnBackHeader() { backSubject.OnNext({}); }

// Post with a kept grid and Full both end in OpenThumbList, which shows the kept grid or loads
// one. Post without a grid ignores the press, and List closes both screens.
void PostThumbPresenter::OnBack() {
    switch (currentViewMode.Value()) {
        case ViewMode::Post:
            if (!thumbListView.Get()) return;
            break;
        case ViewMode::List:
            if (AbstractSubLayer* grid = thumbListView.Get()) grid->Close(false);
            if (UI::PostView* view = postView.Get()) view->Close(false);
            return;
        case ViewMode::Full:
            break;
    }
    Engine::Task<void> opening = OpenThumbList();
    opening.Forget();
}

// ---- header

void PostThumbPresenter::SetupHeader(bool lightUi, const std::string& headerTitle, const std::string& headerSubTitle,
                                     std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> headerSortIndex,
                                     std::vector<std::string> headerSortNames) {
    // Drops the handlers of the previous header; otherwise each further call would add another
    // back and sort handler to the same grid.
    headerDisposable.Clear();
    isLightUi = lightUi;
    title = headerTitle;
    subTitle = headerSubTitle;
    sortIndex = std::move(headerSortIndex);
    sortNames = std::move(headerSortNames);
    // Set even when no grid is open, so that OpenThumbListCore applies these values to the next
    // one.
    isHeaderParamCacheOnce = true;
    // The viewer shows the titles only: sorting belongs to the grid.
    PostPresenter::SetupHeader(isLightUi, title, subTitle, std::nullopt, {});
    ApplyHeader();
}

void PostThumbPresenter::ReapplyCachedHeader() {
    if (!isHeaderParamCacheOnce) return;
    // Copied first: SetupHeader assigns the kept values from its arguments.
    const std::string keptTitle = title;
    const std::string keptSubTitle = subTitle;
    // The empty list also replaces the kept `sortNames`, so grids opened later show no sort option
    // either, until SetupHeader is given names again.
    SetupHeader(isLightUi, keptTitle, keptSubTitle, sortIndex, {});
}

void PostThumbPresenter::ApplyHeader() {
    UI::IPostThumbView* grid = ThumbView();
    AbstractSubLayer* screen = thumbListView.Get();
    if (!grid || !screen) return;
    grid->SetupHeaderOption(title, subTitle, !sortNames.empty(), isLightUi);
    headerDisposable.Add(Engine::TakeUntilDestroy(grid->BackObservable(), *screen)
                             .Subscribe([this](const Engine::Rx::Unit&) { OnBackHeader(); }));
    // The names decide whether the sort option shows, the index whether a press is handled. The
    // index is read at the press, not at setup, so the selection opens with the value of that
    // moment.
    if (!sortIndex) return;
    headerDisposable.Add(Engine::TakeUntilDestroy(grid->HeaderSortObservable(), *screen)
                             .Subscribe([this, index = *sortIndex, names = sortNames](const Engine::Rx::Unit&) {
                                 OpenSortSelect(index.Value(), names);
                             }));
}

}  // namespace Tamsine::Post
