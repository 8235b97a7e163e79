/*
 * Runs the item list screen from request to close. An entry point claims openState through Begin,
 * the model loads its rows, and OpenListCore adds the screen and wires its events back to the
 * presenter. Openings are coroutines, so after a wait they check the shared alive flag before
 * touching self, then that generation still matches and openState is open. Confirmed sort and
 * filter changes meet in ApplyFilter, which refills the rows through ChangeCategory. Closing goes
 * through openState, whose callback ResetList empties the list's own fields.
 */
#include "app/inventory/Presenter.h"

#include <exception>
#include <string>
#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/filter/FilterModel.h"
#include "app/filter/FilterPresenter.h"
#include "app/inventory/Model.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/tutorial/InventoryTutorialModel.h"
#include "app/ui/inventory/InventoryList.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/utility/IToggleModel.h"
#include "engine/core/Debug.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Component.h"

namespace Tamsine::Inventory {

namespace {

using UI::Tutorial::TutorialOverlayPopup;

// Fires at most once, at the first true from the screen's closing stream, and ends without firing
// if the screen is destroyed first. Values of false are dropped before Take(1), so they do not use
// up the one event.
Engine::Rx::Observable<bool> ClosingStartOfInventory(UI::InventoryList& screen) {
    return Engine::TakeUntilDestroy(screen.ClosingObservable().Where([](bool starting) { return starting; }), screen)
        .Take(1);
}

// Does nothing for a ref whose object is gone or for a screen already closed, so several closers,
// such as the hint's timer and the list's closing, may all call it.
template <class T>
void CloseIfOpenOfInventory(const Engine::ObjectRef<T>& ref, bool force) {
    if (T* screen = ref.Get(); screen && !screen->Closed()) screen->Close(force);
}

}  // namespace

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, Model& model, Tutorial::InventoryTutorialModel* tutorial,
                     const Master::IItemMaster* itemMaster)
    : id(id), layer(layer), model(model), tutorial(tutorial), itemMaster(itemMaster) {
    // Without a layer both filter presenters stay null, which is why CurrentFilter can answer null
    // and its callers test for it.
    if (!layer) return;
    filterPresenter = std::make_unique<Filter::FilterPresenter>(*layer, itemMaster);
    tempFilterPresenter = std::make_unique<Filter::FilterPresenter>(*layer, itemMaster);
    UI::InventoryList::RegisterTemplate();
    TutorialOverlayPopup::RegisterTemplate();
}

// The flag is shared with pending coroutines and screen callbacks, which hold their own copy. They
// can still read it after the presenter is gone, and false tells them not to touch self.
Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

UI::InventoryList* Presenter::InventoryListView() const {
    UI::InventoryList* screen = inventoryList.Get();
    return screen && !screen->Closed() ? screen : nullptr;
}

// isTempFilter keeps its value from the last opening that reached OpenListCore; closing a list
// does not reset it.
Filter::FilterPresenter* Presenter::CurrentFilterPresenter() const {
    return isTempFilter ? tempFilterPresenter.get() : filterPresenter.get();
}

Filter::FilterModel* Presenter::CurrentFilter() const {
    Filter::FilterPresenter* current = CurrentFilterPresenter();
    return current ? &current->Model() : nullptr;
}

// ---- opening

bool Presenter::Begin(OpenedList list, OnSelectAction select, OnClose close) {
    // After Dispose no list may open again, and the caller's close action is dropped without
    // running.
    if (openState.IsDisposed()) return false;
    // The list before ends as a user would end it; its close action may end this presenter.
    if (!openState.Open({}, std::move(close))) return false;
    // Stored only after Open has ended the earlier list, because ResetList empties both fields and
    // would wipe the new values.
    opened = std::move(list);
    onSelect = std::move(select);
    // A coroutine keeps the number it was started with. One started at 5 stops after its wait once
    // a later opening or a reset has moved the count to 6 or beyond.
    ++generation;
    return true;
}

void Presenter::OpenInventory(OnSelectAction select, bool canPresentFilter, bool useTempFilter, std::string title,
                              std::string subTitle, OnClose close, bool showInUse) {
    OpenedList list;
    list.kind = ListKind::Inventory;
    list.title = title.empty() ? std::string(DefaultTitle) : std::move(title);
    list.subTitle = std::move(subTitle);
    list.canPresentFilter = canPresentFilter;
    list.useTempFilter = useTempFilter;
    list.isShowAvatarInUseLabel = showInUse;
    // Copied because list is moved into Begin, while the coroutine below still needs both texts.
    const std::string shownTitle = list.title;
    const std::string shownSubTitle = list.subTitle;
    // On false nothing more may be touched: the earlier list's close action may have ended this
    // presenter.
    if (!Begin(std::move(list), std::move(select), std::move(close))) return;
    mode = InventoryMode::Inventory;
    isShowAvatarInUseLabel = showInUse;
    model.SetMode(mode);
    model.LoadInventory();
    OpenListCore(alive, this, generation, canPresentFilter, useTempFilter, shownTitle, shownSubTitle, true).Forget();
}

// The state counts as open from Begin on, while the rows are still loading, so IsOpen is already
// true when InventoryListView still answers null. When Begin refuses, the answer is a finished
// task holding null.
Engine::Task<UI::InventoryList*> Presenter::OpenWishListAsync(std::string mid, OnSelectAction select,
                                                              bool excludeAcquired, std::vector<std::string> excludeIds,
                                                              OnClose close) {
    OpenedList list;
    list.kind = ListKind::WishList;
    list.title = WishListTitle;
    list.mid = mid;
    list.excludeAcquired = excludeAcquired;
    list.excludeIds = excludeIds;
    if (!Begin(std::move(list), std::move(select), std::move(close))) return Engine::Tasks::FromResult(static_cast<UI::InventoryList*>(nullptr));
    isShowAvatarInUseLabel = false;
    mode = InventoryMode::WishList;
    model.SetMode(mode);
    return OpenWishListCore(alive, this, generation, std::move(mid), excludeAcquired, std::move(excludeIds));
}

Engine::Task<UI::InventoryList*> Presenter::OpenWishListCore(std::shared_ptr<bool> live, Presenter* self,
                                                             std::uint64_t generation, std::string mid,
                                                             bool excludeAcquired, std::vector<std::string> excludeIds) {
    std::optional<std::vector<std::string>> excluded;
    // An empty list of ids is passed on as no value, so the model sees either no exclusion or at
    // least one id.
    if (!excludeIds.empty()) excluded = std::move(excludeIds);
    bool loaded = false;
    try {
        // The token belongs to the presenter, so Dispose cancels this load. A failure is only
        // logged: loaded stays false and the screen still opens, with the failure text.
        Engine::Task<bool> loading =
            self->model.LoadWishList(std::move(mid), excludeAcquired, std::move(excluded), self->tokenSource.Token());
        loaded = co_await loading;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The wish list did not load: ") + error.what());
    }
    // The order matters: live is tested first because self may be destroyed after the wait, and
    // the other two tests read self.
    if (!*live || self->generation != generation || !self->openState.IsOpen()) co_return nullptr;
    Engine::Task<UI::InventoryList*> opening =
        OpenListCore(live, self, generation, false, false, WishListTitle, "", loaded);
    UI::InventoryList* screen = co_await opening;
    co_return screen;
}

Engine::Task<UI::InventoryList*> Presenter::OpenListCore(std::shared_ptr<bool> live, Presenter* self,
                                                         std::uint64_t generation, bool fixCanPresentFilterIsOn,
                                                         bool useTempFilter, std::string title, std::string subTitle,
                                                         bool loaded) {
    if (!self->layer || !self->filterPresenter) {
        // Quietly, so the caller's close action does not run for a list that was never shown.
        self->openState.CloseQuietly();
        co_return nullptr;
    }
    self->isTempFilter = useTempFilter;
    if (useTempFilter) self->tempFilterPresenter->Model().ClearCondition();
    // A wish list ignores the passed subtitle and shows its fill instead: 3 wishes with a maximum
    // of 100 give "3/100". This runs after the load, so the counts are those the model holds by
    // then.
    if (self->mode == InventoryMode::WishList)
        subTitle = std::to_string(self->model.GetWishCount()) + "/" + std::to_string(self->model.GetMaxWishCount());
    Filter::FilterModel& filter = *self->CurrentFilter();
    // Both are set at each opening, also to false, because the filter outlives the list and would
    // otherwise keep the condition fixed by an earlier opening.
    filter.SetFixCanPresentFilterIsOn(fixCanPresentFilterIsOn);
    filter.SetCanPresentFilter(fixCanPresentFilterIsOn);

    UI::InventoryList* screen = nullptr;
    try {
        Engine::Task<UI::InventoryList*> adding = self->layer->AddAsync<UI::InventoryList>(
            LayerType::Middle, SubLayerType::InventoryList, Engine::Color{}, self->viewDisposable);
        screen = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The inventory did not open: ") + error.what());
    }
    if (!*live) co_return nullptr;
    if (self->generation != generation || !self->openState.IsOpen()) {
        // Overtaken: a later opening owns the screen; ended: nobody wants it.
        if (screen && !self->openState.IsOpen()) CloseIfOpenOfInventory(Engine::ObjectRef<UI::InventoryList>(screen), false);
        co_return nullptr;
    }
    // The screen failed to open or closed during the wait, so the state is ended here; no closing
    // subscription exists yet that could do it.
    if (!screen || screen->Closed()) {
        self->openState.CloseQuietly();
        co_return nullptr;
    }
    const Engine::ObjectRef<UI::InventoryList> ref(screen);
    self->inventoryList = ref;
    // The screen may be the reused one of an earlier list. Old subscriptions left on it would run
    // each action twice.
    self->listSubscriptions.Clear();
    Engine::CompositeDisposable& keep = self->listSubscriptions;
    const InventoryMode mode = self->mode;
    // The screen keeps these callbacks and may outlive the presenter, so they hold the flag and
    // test it before using self.
    const auto select = [self, live](const std::string& itemId) {
        if (*live) self->Select(itemId);
    };
    const auto wish = [self, live](const std::string& itemId, bool isOn) {
        if (*live) self->OnWish(itemId, isOn);
    };
    if (mode == InventoryMode::WishList) screen->AddAcquiredList(self->model.AcquiredList(), select, wish);
    // A list that could not be loaded says so rather than showing rows of an earlier one.
    screen->SetEmptyText(loaded ? std::nullopt : std::optional<std::string>(WishListFailedText));
    Model* rows = &self->model;
    // Rows are pulled by index on demand, so the screen holds no copy of the list. Once the
    // presenter is gone, the getter answers null instead of reading the model.
    screen->Open(
        [live, rows](std::int32_t index) -> std::shared_ptr<UI::CoordListItemData> {
            if (!*live) return nullptr;
            return rows->GetData(index);
        },
        select, wish, pb::ITEM_CATEGORY_NONE, pb::AVATAR, mode, title, subTitle);
    screen->SetupFilter(filter.GetSortText(), filter.GetFilterText());

    keep.Add(Engine::TakeUntilDestroy(screen->CategoryObservable(), *screen)
                 .Subscribe([self, live](pb::ItemCategory category) {
                     if (*live) self->ChangeCategory(category);
                 }));
    // Binds a plain button stream to a member action. The inner callback captures by value because
    // it outlives this scope; only the outer lambda, used right here, captures by reference.
    const auto on = [&](Engine::Rx::Observable<Engine::Rx::Unit> stream, void (Presenter::*action)()) {
        keep.Add(Engine::TakeUntilDestroy(stream, *screen).Subscribe([self, live, action](Engine::Rx::Unit) {
            if (*live) (self->*action)();
        }));
    };
    on(screen->SortObservable(), &Presenter::OpenSortDialog);
    on(screen->RarityObservable(), &Presenter::OpenRarityFilterDialog);
    on(screen->SearchObservable(), &Presenter::OpenSearchDialog);
    on(screen->FilterObservable(), &Presenter::OpenFilterDialog);
    on(screen->ClearObservable(), &Presenter::ClearCondition);
    // The ref comparison keeps the closing of a screen that is no longer the current one from
    // ending a newer list. Otherwise the state closes as soon as the screen starts to close, not
    // when it is destroyed.
    keep.Add(ClosingStartOfInventory(*screen).Subscribe([self, live, ref](bool) {
        if (!*live || self->inventoryList != ref) return;
        self->openState.Close();
    }));

    // The first fill, with all categories. It comes after the wiring and after inventoryList is
    // set, since ChangeCategory finds the screen through InventoryListView.
    self->ChangeCategory(pb::ITEM_CATEGORY_NONE);
    // Tested again before self is used further, as the presenter or the list may have ended during
    // the fill.
    if (!*live || self->inventoryList != ref) co_return nullptr;
    if (mode == InventoryMode::Inventory && self->tutorial && !self->tutorial->IsOpenInventoryView())
        self->OpenInventoryFilterTutorial();
    co_return ref.Get();
}

// ---- the list's actions

bool Presenter::Select(const std::string& itemId) {
    if (!IsOpen()) return false;
    // Copied: the action may close or reopen the list.
    OnSelectAction select = onSelect;
    // An empty select action is allowed: calling it would throw, so it is skipped, and the answer
    // is still true because a list is open.
    if (select) select(itemId);
    return true;
}

void Presenter::OnWish(const std::string& itemId, bool isOn) {
    if (const std::shared_ptr<IToggleModel> toggle = model.GetWishInfoModel(itemId)) toggle->SetIsOn(isOn);
}

// The model filters first, so GetCount then gives the number of rows left for this category. With
// no screen showing, the model still takes the new category and only the drawing is skipped.
void Presenter::ChangeCategory(pb::ItemCategory category) {
    Filter::FilterModel* filter = CurrentFilter();
    if (!filter) return;
    model.ChangeCategory(category, *filter, isShowAvatarInUseLabel);
    UI::InventoryList* screen = InventoryListView();
    if (!screen) return;
    screen->UpdateList(model.GetCount());
    screen->SetButtonEffect(ItemTypeExtension::GetItemType(category));
}

// The callback given to the filter dialogs. A dialog may finish after the presenter is gone, so it
// carries the flag along.
std::function<void()> Presenter::Applied() {
    return [self = this, live = alive] {
        if (*live) self->ApplyFilter();
    };
}

void Presenter::OpenSortDialog() {
    if (Filter::FilterPresenter* current = CurrentFilterPresenter())
        current->OpenInventorySortDialog(Applied()).Forget();
}

void Presenter::OpenRarityFilterDialog() {
    if (Filter::FilterPresenter* current = CurrentFilterPresenter()) current->OpenEditorRarityDialog(Applied()).Forget();
}

void Presenter::OpenSearchDialog() {
    if (Filter::FilterPresenter* current = CurrentFilterPresenter()) current->OpenEditorSearchDialog(Applied()).Forget();
}

void Presenter::OpenFilterDialog() {
    if (Filter::FilterPresenter* current = CurrentFilterPresenter())
        current->OpenInventoryFilterDialog(Applied()).Forget();
}

void Presenter::ClearCondition() {
    Filter::FilterModel* filter = CurrentFilter();
    if (!filter) return;
    filter->ClearCondition();
    ApplyFilter();
}

void Presenter::ApplyFilter() {
    Filter::FilterModel* filter = CurrentFilter();
    if (!filter) return;
    // The texts need a visible screen, but the rows are refiltered either way.
    if (UI::InventoryList* screen = InventoryListView()) screen->SetupFilter(filter->GetSortText(), filter->GetFilterText());
    ChangeCategory(model.CurrentCategory());
}

// ---- the filter hint

void Presenter::OpenInventoryFilterTutorial() {
    // hintOpening covers only the wait for the overlay, so a second call in that time does not add
    // a second hint.
    if (hintOpening) return;
    OpenFilterTutorialCore(alive, this).Forget();
}

// Marks the hint as seen only at the end, once it is really on screen. If the overlay fails to
// open, or the list closes meanwhile, the mark is not set and a later opening tries again.
Engine::Task<void> Presenter::OpenFilterTutorialCore(std::shared_ptr<bool> live, Presenter* self) {
    if (!self->layer || self->openState.IsDisposed()) co_return;
    self->hintOpening = true;
    TutorialOverlayPopup* overlay = nullptr;
    try {
        Engine::Task<TutorialOverlayPopup*> adding = self->layer->AddOverlappingAsync<TutorialOverlayPopup>(
            LayerType::Middle, SubLayerType::TutorialOverlayPopup, Engine::Color{}, self->viewDisposable);
        overlay = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The inventory hint did not open: ") + error.what());
    }
    if (!*live) co_return;
    // Reset on success and failure alike, or one failed attempt would block the hint for as long
    // as the flag stayed set.
    self->hintOpening = false;
    if (!overlay || overlay->Closed()) co_return;
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    UI::InventoryList* screen = self->InventoryListView();
    // The list closed while the overlay was loading, so there is no filter button area left to
    // point at.
    if (!screen) {
        overlay->Close(false);
        co_return;
    }
    // Kept apart from listSubscriptions, which ResetList clears when the list closes; that could
    // drop the subscription below before the hint hears of the closing.
    Engine::CompositeDisposable& keep = *self->viewDisposable;
    keep.Add(Engine::TakeUntilDestroy(ClosingStartOfInventory(*screen), *overlay).Subscribe([ref](bool) {
        CloseIfOpenOfInventory(ref, false);
    }));
    overlay->SetupTailTopMessagePop(FilterHintText, screen->FilterTutorialRect(), false,
                                    TutorialOverlayPopup::PopColorType::Black, {0, 0}, {100, 0});
    keep.Add(Engine::TakeUntilDestroy(Engine::Rx::Timer(FilterHintSeconds), *overlay).Subscribe([ref](std::int64_t) {
        CloseIfOpenOfInventory(ref, false);
    }));
    // Shown once per user.
    if (self->tutorial) self->tutorial->SetOpenInventoryView();
}

// ---- closing

void Presenter::ResetList() {
    // Makes a coroutine still waiting for the ended list stop, even if a new list has opened by
    // the time it resumes.
    ++generation;
    listSubscriptions.Clear();
    inventoryList = {};
    opened = OpenedList{};
    onSelect = nullptr;
}

void Presenter::Close() {
    if (UI::InventoryList* screen = InventoryListView()) {
        // Its closing ends the state, running the close action.
        screen->Close(false);
        return;
    }
    // Reached when no screen is showing, for example while one is still being added. The pending
    // opening then finds the state closed and closes the screen it receives.
    openState.Close();
}

void Presenter::Clear() {
    // Held locally because ending the state can reach outside listeners that destroy the
    // presenter, after which its own member can no longer be read.
    const std::shared_ptr<bool> live = alive;
    if (!openState.CloseQuietly() || !*live) return;
    // Comes after the state has ended and inventoryList is empty, so the screen closing here does
    // not run the close action.
    viewDisposable->Clear();
    hintOpening = false;
    if (filterPresenter) filterPresenter->Clear();
    if (tempFilterPresenter) tempFilterPresenter->Clear();
}

void Presenter::Dispose() {
    // Makes a second call harmless, as when the owner disposes the presenter and the destructor
    // then does so again.
    if (openState.IsDisposed()) return;
    if (!tokenSource.IsDisposed()) {
        // Cancelled before the state ends, so a wish list still loading is told to stop first.
        tokenSource.Cancel();
        tokenSource.Dispose();
    }
    const std::shared_ptr<bool> live = alive;
    if (!openState.Dispose() || !*live) return;
    viewDisposable->Dispose();
    if (filterPresenter) filterPresenter->Dispose();
    if (tempFilterPresenter) tempFilterPresenter->Dispose();
}

}  // namespace Tamsine::Inventory
