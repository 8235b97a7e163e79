/*
 * Opens the drafts screen and carries its events to the model and to outside listeners.
 * OpenDraftMenu adds the view, Wire connects it to the model's rows and a fresh state machine, and
 * a dialog follows when rented items have expired. Work that may finish after the presenter is
 * gone holds the shared alive flag and checks it before touching the presenter. The presenter's
 * disposable holds what must end with it.
 */
#include "app/coord/draft/Presenter.h"

#include <exception>
#include <optional>

#include "app/coord/draft/Model.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordDraftListView.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/Component.h"

namespace Tamsine::Coord::Draft {

namespace {
constexpr const char* RentalExpiredButton = "OK";
}

Presenter::Presenter(Engine::Guid id, LayerHandler* layerHandler, Model& model)
    : id(id), layerHandler(layerHandler), model(model) {}

// Dispose comes first, while alive is still true, so an expiry dialog that it closes still deletes
// the drafts it announced. The model is held by reference and must therefore outlive the
// presenter.
Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

// The flag goes in by value, so the coroutine has its own hold on it and can test it after this
// object is destroyed.
Engine::Task<void> Presenter::OpenDraftMenu() { return OpenDraftMenuCore(alive, this); }

// Every awaited task here is named first: g++ 12 destroys the temporaries of a co_await
// expression twice.
Engine::Task<void> Presenter::OpenDraftMenuCore(std::shared_ptr<bool> alive, Presenter* self) {
    // opening covers the time until the screen has loaded, when draftListView is still empty; a
    // second call in that time does nothing.
    if (self->disposed || !self->layerHandler || self->opening || self->draftListView.Get()) co_return;
    self->opening = true;
    // A screen that finishes loading after the presenter was disposed or destroyed is closed by
    // the layer handler, since its container is gone.
    Engine::Task<UI::CoordDraftListView*> adding = self->layerHandler->AddFirstAsync<UI::CoordDraftListView>(
        LayerType::Front, SubLayerType::CoordDraftListView, self->disposable);
    UI::CoordDraftListView* view = nullptr;
    try {
        view = co_await adding;
    } catch (...) {
        // Lets a later call try again after a failed load; the caller still gets the exception.
        if (*alive) self->opening = false;
        throw;
    }
    // Tested before any use of self, which may dangle after the wait.
    if (!*alive) co_return;
    self->opening = false;
    if (!view || self->disposed || view->Closed()) co_return;
    self->Wire(*view);
    if (!self->model.HasAnyRentalExpiredDraft()) co_return;
    Engine::Task<void> telling = ShowRentalExpiredDialog(alive, self);
    co_await telling;
}

void Presenter::Wire(UI::CoordDraftListView& view) {
    draftListView = Engine::ObjectRef<UI::CoordDraftListView>(&view);

    // This opening's subscriptions and state machine end with its screen.
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    const Engine::Disposable entry = Engine::Disposable::Create([subscriptions] { subscriptions->Dispose(); });
    // Disposing the presenter ends the subscriptions through this entry, even while the screen is
    // still open.
    disposable->Add(entry);
    auto machine = std::make_shared<StateMachine>();
    stateMachine = machine;
    subscriptions->Add(Engine::Disposable(machine));
    std::weak_ptr<Engine::CompositeDisposable> owner = disposable;
    std::weak_ptr<StateMachine> weakMachine = machine;
    // Not put into subscriptions, which it disposes. By now a newer opening may have set its own
    // stateMachine, so only this opening's is reset.
    view.OnDestroyAsObservable().Subscribe([alive = alive, this, owner, entry, weakMachine](const Engine::Rx::Unit&) {
        if (const auto held = owner.lock()) held->Remove(entry);
        entry.Dispose();
        if (*alive && stateMachine && stateMachine == weakMachine.lock()) stateMachine.reset();
    });

    Engine::ObjectRef<UI::CoordDraftListView> viewRef(&view);
    subscriptions->Add(view.ClosingObservable().Subscribe([alive = alive, this, viewRef](const bool& closing) {
        // Let go as soon as closing starts, so OpenDraftMenu can open a new screen while the old
        // one goes; the comparison keeps a newer screen's reference.
        if (closing && *alive && draftListView == viewRef.Get()) draftListView.Reset();
    }));

    Model::Rows& rows = model.LoadListData();
    view.Setup(rows);
    subscriptions->Add(rows.ObserveCountChanged(true).Subscribe([viewRef](const int& count) {
        if (UI::CoordDraftListView* shown = viewRef.Get()) shown->UpdateDraftCount(count, Model::DraftMaxCount);
    }));

    std::shared_ptr<UI::ICoordDraftSelectState> selectState = view.CreateSelectState();
    std::shared_ptr<UI::ICoordDraftDeleteState> deleteState = view.CreateDeleteState();
    machine->ResisterState(ViewState::Select, selectState);
    machine->ResisterState(ViewState::Delete, deleteState);

    using Row = UI::ICoordDraftListView::Row;
    // Adjusting and finishing take the same path and differ only in the isCustom flag of the
    // Selection: true here, false below.
    subscriptions->Add(selectState->AdjustmentObservable().Subscribe([alive = alive, this](const Row& row) {
        if (*alive && row) OnSelectDraftData(row->draftId, true);
    }));
    subscriptions->Add(selectState->FinishingObservable().Subscribe([alive = alive, this](const Row& row) {
        if (*alive && row) OnSelectDraftData(row->draftId, false);
    }));
    subscriptions->Add(
        deleteState->DeleteObservable().Subscribe([alive = alive, this](const UI::ICoordDraftDeleteState::Rows& chosen) {
            if (*alive) OnDelete(chosen);
        }));
    subscriptions->Add(view.BackObs().Subscribe([alive = alive, this](const Engine::Rx::Unit&) {
        if (*alive) OnBack();
    }));
    subscriptions->Add(UI::OnClickAsObservable(view.DeleteIconButton()).Subscribe([alive = alive, this](const Engine::Rx::Unit&) {
        if (*alive) ChangeState(ViewState::Delete);
    }));

    // Last, so that both states are registered and anything Select emits on entry finds its
    // subscriber.
    machine->ChangeState(ViewState::Select);
}

Engine::Task<void> Presenter::ShowRentalExpiredDialog(std::shared_ptr<bool> alive, Presenter* self) {
    Engine::Task<UI::DialogLayer*> adding = self->layerHandler->AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await adding;
    if (!dialog) co_return;
    if (!*alive || self->disposed) {
        // Opened for a presenter that is gone: nobody would answer it.
        dialog->Dispose();
        co_return;
    }
    dialog->AddBody(RentalExpiredBody).AddPositiveButton(RentalExpiredButton);
    // However it closes (its button, the back key, disposal), the drafts it announces go once.
    auto done = std::make_shared<bool>(false);
    Engine::TakeUntilDestroy(dialog->ClosingObservable(), *dialog).Subscribe([alive, self, done](const bool& closing) {
        if (!closing || *done || !*alive) return;
        *done = true;
        self->model.DeleteRentalExpiredDrafts();
    });
    self->Own(*dialog);
}

void Presenter::Own(AbstractSubLayer& layer) {
    Engine::ObjectRef<AbstractSubLayer> ref(&layer);
    auto gone = std::make_shared<bool>(false);
    // The gone flag stops this entry from disposing a layer that is already being destroyed.
    const Engine::Disposable entry = Engine::Disposable::Create([ref, gone] {
        if (*gone) return;
        if (AbstractSubLayer* open = ref.Get()) open->Dispose();
    });
    disposable->Add(entry);
    std::weak_ptr<Engine::CompositeDisposable> owner = disposable;
    // Taken out again when it goes, so that many openings leave nothing behind.
    layer.OnDestroyAsObservable().Subscribe([owner, entry, gone](const Engine::Rx::Unit&) {
        *gone = true;
        if (const auto held = owner.lock()) held->Remove(entry);
    });
}

// Back leaves delete mode first; in any other state, None included, it is passed to the listeners,
// and the screen is not closed here.
void Presenter::OnBack() {
    if (CurrentState() == ViewState::Delete) {
        ChangeState(ViewState::Select);
        return;
    }
    draftListViewBackSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::OnDelete(const std::vector<std::shared_ptr<DraftListItemModel>>& rows) {
    // The delete button is off while nothing is ticked; an empty confirmation deletes nothing and
    // must not say otherwise.
    if (rows.empty()) return;
    // Before the state change, so that leaving delete mode cannot empty the chosen rows while they
    // are still needed.
    model.DeleteDrafts(rows);
    ChangeState(ViewState::Select);
    if (layerHandler) layerHandler->AddTopToast(DeletedToast, DeletedToastSeconds).Forget();
}

void Presenter::ChangeState(ViewState state) {
    if (stateMachine) stateMachine->ChangeState(state);
}

void Presenter::CloseDraftListView() {
    UI::CoordDraftListView* view = draftListView.Get();
    if (!view || view->Closed()) return;
    view->Close(false);
}

void Presenter::OnSelectDraftData(std::int32_t draftId, bool isCustom) {
    if (disposed) return;
    // The working copy is in place before the selection is announced, so a listener can read it at
    // once. A draft that is missing or fails to open announces nothing.
    std::optional<SaveData::PostDraftData> draft = model.ApplyDraftToTempDraft(draftId);
    if (!draft) return;
    selectDraftSubject.OnNext(Selection{std::move(*draft), isCustom});
}

Presenter::ViewState Presenter::CurrentState() const {
    return stateMachine ? stateMachine->stateRp().Value() : ViewState::None;
}

UI::CoordDraftListView* Presenter::DraftListView() const { return draftListView.Get(); }

void Presenter::Dispose() {
    if (disposed) return;
    // Set first, so a call made while things are torn down returns at once: Dispose, OpenDraftMenu
    // and OnSelectDraftData test it.
    disposed = true;
    disposable->Dispose();
    draftListView.Reset();
    stateMachine.reset();
    selectDraftSubject.OnCompleted();
    draftListViewBackSubject.OnCompleted();
}

}  // namespace Tamsine::Coord::Draft
