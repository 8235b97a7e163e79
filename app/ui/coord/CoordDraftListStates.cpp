/*
 * Runs the select and delete modes of the drafts screen on one shared view. On Enter a mode sets
 * the title and buttons and collects its subscriptions in visit; Exit drops them and then resets
 * the view. Row taps change the mode's choice, and a press of an action button sends that choice
 * out through a subject. Select mode holds one draft and keeps it after Exit, while delete mode
 * holds a list that Exit empties.
 */
#include "app/ui/coord/CoordDraftListStates.h"

#include <vector>

#include "app/coord/draft/DraftListItemModel.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordDraftListItem.h"
#include "app/ui/coord/CoordDraftListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

namespace {

using ItemRefOfDraftModes = Engine::ObjectRef<CoordDraftListItem>;

void SetShownOfDraftModes(ExButton* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

void SetShownOfDraftModes(ExTmpText* text, bool shown) {
    if (text) text->gameObject()->SetActive(shown);
}

void SetTitleOfDraftModes(CoordDraftListView& view, const char* title) {
    if (ExTmpText* text = view.TitleText()) text->SetText(title);
}

}  // namespace

// ---- select mode

CoordDraftSelectState::CoordDraftSelectState(CoordDraftListView& view) : view(&view) {}
// The handlers capture a bare this, so they must be gone before the state is.
CoordDraftSelectState::~CoordDraftSelectState() { visit.Dispose(); }

void CoordDraftSelectState::Enter() {
    CoordDraftListView* screen = view.Get();
    if (!screen) return;
    // A second Enter without an Exit would otherwise leave two sets of handlers, and one press
    // would be sent twice.
    visit.Clear();
    visit.Add(OnClickAsObservable(screen->AdjustmentButton()).Subscribe([this](const Engine::Rx::Unit&) {
        if (!currentSelectedData) return;
        // Sending through a local copy means the call does not run on a member that a listener may
        // destroy along with this state.
        auto adjustment = adjustmentSubject;
        adjustment.OnNext(currentSelectedData);
    }));
    visit.Add(OnClickAsObservable(screen->FinishingButton()).Subscribe([this](const Engine::Rx::Unit&) {
        if (!currentSelectedData) return;
        auto finishing = finishingSubject;
        finishing.OnNext(currentSelectedData);
    }));

    SetTitleOfDraftModes(*screen, "下書き");
    SetShownOfDraftModes(screen->DraftCountText(), true);
    SetShownOfDraftModes(screen->DeleteIconButton(), screen->ListItems().Count() > 0);
    SetShownOfDraftModes(screen->AdjustmentButton(), true);
    SetShownOfDraftModes(screen->FinishingButton(), true);

    for (const ItemRefOfDraftModes& row : screen->ListItems().Items()) {
        CoordDraftListItem* item = row.Get();
        if (!item) continue;
        // The row is captured as a reference and looked up at each tap, so a tap whose row has
        // gone selects nothing.
        visit.Add(item->OnClickObs().Subscribe([this, row](const Row& data) {
            if (CoordDraftListItem* tapped = row.Get()) SelectItem(*tapped, data);
        }));
    }
    // A removal while the mode is on (expired rental drafts going) may take the chosen row, and
    // the count change makes finishing available again: the choice is made afresh.
    visit.Add(screen->ListItemCountChangedObs().Subscribe([this](const std::int32_t&) { SelectKeptOrFirst(); }));
    SelectKeptOrFirst();
}

// With rows A, B, C and B kept, A is remembered as first and B is then matched and selected; if B
// has gone, A is selected. Drafts are matched by pointer, so a new model object with equal
// contents counts as another draft. With no live rows nothing changes.
void CoordDraftSelectState::SelectKeptOrFirst() {
    CoordDraftListView* screen = view.Get();
    if (!screen) return;
    const std::vector<ItemRefOfDraftModes> rows = screen->ListItems().Items();
    CoordDraftListItem* first = nullptr;
    for (const ItemRefOfDraftModes& row : rows) {
        CoordDraftListItem* item = row.Get();
        if (!item) continue;
        if (!first) first = item;
        // Through SelectItem, not the frame alone: finishing follows the kept draft too.
        if (currentSelectedData && item->ItemData() == currentSelectedData) {
            SelectItem(*item, currentSelectedData);
            return;
        }
    }
    if (first) SelectItem(*first, first->ItemData());
}

// Every frame is cleared before this one is set, so one row at most is marked. Null data leaves
// finishing enabled. SelectKeptOrFirst may pass currentSelectedData itself as data, so the member
// must not be reset before data has been used.
void CoordDraftSelectState::SelectItem(CoordDraftListItem& item, const Row& data) {
    CoordDraftListView* screen = view.Get();
    if (!screen) return;
    screen->DeselectAll();
    item.SetSelect(true);
    if (ExButton* finishing = screen->FinishingButton()) finishing->SetInteractable(!(data && data->isMultiple));
    currentSelectedData = data;
}

void CoordDraftSelectState::Exit() {
    // Handlers go first, so they do not react to changes made by the reset.
    visit.Clear();
    if (CoordDraftListView* screen = view.Get()) screen->ResetView();
}

// ---- delete mode

CoordDraftDeleteState::CoordDraftDeleteState(CoordDraftListView& view) : view(&view) {}
CoordDraftDeleteState::~CoordDraftDeleteState() { visit.Dispose(); }

void CoordDraftDeleteState::Enter() {
    CoordDraftListView* screen = view.Get();
    if (!screen) return;
    visit.Clear();
    SetTitleOfDraftModes(*screen, "削除する下書きを選択");
    SetShownOfDraftModes(screen->DraftCountText(), false);
    SetShownOfDraftModes(screen->DeleteIconButton(), false);
    SetShownOfDraftModes(screen->DeleteConfirmButton(), true);
    screen->ShowItemToggle(true);

    for (const ItemRefOfDraftModes& row : screen->ListItems().Items()) {
        CoordDraftListItem* item = row.Get();
        if (!item) continue;
        visit.Add(item->OnClickObs().Subscribe([this, row](const Row& data) {
            CoordDraftListItem* tapped = row.Get();
            if (!tapped) return;
            // The row's own check decides the direction: a first tap adds the draft and shows the
            // check, a second removes it and hides the check. List and check must change together,
            // or the next tap would go the wrong way. The Contains test keeps a draft from being
            // listed and counted twice.
            const bool wasOn = tapped->IsToggleOn();
            if (wasOn)
                selectedDataList.Remove(data);
            else if (!selectedDataList.Contains(data))
                selectedDataList.Add(data);
            tapped->SetToggle(!wasOn);
        }));
    }
    // A ticked draft whose row goes is not deleted twice nor counted.
    visit.Add(screen->ListItems().ObserveRemove().Subscribe([this](const Engine::Rx::CollectionRemoveEvent<ItemRefOfDraftModes>& removed) {
        // The removed row may already be destroyed or carry no data; then there is no draft to
        // look up.
        CoordDraftListItem* item = removed.Value.Get();
        if (item && item->ItemData()) selectedDataList.Remove(item->ItemData());
    }));
    // The true argument delivers the current count on subscribing, so the button and its text are
    // right from entry: 0 disables it, and the first tick enables it with a count of 1.
    visit.Add(selectedDataList.ObserveCountChanged(true).Subscribe([this](const int& count) {
        CoordDraftListView* shown = view.Get();
        if (!shown) return;
        if (ExButton* confirm = shown->DeleteConfirmButton()) confirm->SetInteractable(count > 0);
        shown->UpdateDeleteConfirmText(count);
    }));
    visit.Add(OnClickAsObservable(screen->DeleteConfirmButton()).Subscribe([this](const Engine::Rx::Unit&) {
        if (selectedDataList.Count() == 0) return;
        // A copy, because a listener may leave the mode during the call, and Exit clears the list.
        const Rows ticked = selectedDataList.Items();
        auto deletion = deleteSubject;
        deletion.OnNext(ticked);
    }));
}

void CoordDraftDeleteState::Exit() {
    visit.Clear();
    if (CoordDraftListView* screen = view.Get()) screen->ResetView();
    // Cleared after the handlers are dropped, so the fall to 0 does not write to the view just
    // reset. The next visit starts with nothing ticked.
    selectedDataList.Clear();
}

}  // namespace Tamsine::UI
