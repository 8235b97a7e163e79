/*
 * Runs a screen that lists saved drafts as rows and reports what the user does, leaving the
 * reaction to its subscribers. Setup rebuilds the rows from a collection and watches that
 * collection for removals; both paths end in OnListItemCountChanged, which fits the footer, delete
 * icon and placeholder to the row count and then publishes the count. The select and delete states
 * are made with a reference to this view, so the view must outlive their use of it. Parts are held
 * by references that can be empty, so they are checked before use.
 */
#include "app/ui/coord/CoordDraftListView.h"

#include <string>
#include <type_traits>
#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordDraftListStates.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::UI {

namespace {

// The branch is chosen at compile time: a GameObject is switched directly, a component through the
// object it sits on. An empty reference is skipped, so a template may leave a part out.
template <class T>
void SetShownOfDraftList(const Engine::ObjectRef<T>& part, bool shown) {
    if (T* target = part.Get()) {
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            target->SetActive(shown);
        else
            target->gameObject()->SetActive(shown);
    }
}

template <class T>
bool IsShownOfDraftList(const Engine::ObjectRef<T>& part) {
    const T* target = part.Get();
    if (!target) return false;
    // activeSelf is the part's own flag, so the answer can be true while a parent is hidden.
    if constexpr (std::is_same_v<T, Engine::GameObject>)
        return target->activeSelf();
    else
        return target->gameObject()->activeSelf();
}

void SetInteractableOfDraftList(const Engine::ObjectRef<ExButton>& button, bool interactable) {
    if (ExButton* target = button.Get()) target->SetInteractable(interactable);
}

// Out of the layout at once; the object itself goes at the end of the frame.
void DestroyRowOfDraftList(Engine::GameObject* row) {
    if (!row) return;
    row->SetActive(false);
    row->transform()->SetParent(nullptr, false);
    Engine::Object::Destroy(row);
}

// A tap as a finger makes it; the button is held for the press, whose listeners may destroy it.
void PressOfDraftList(ExButton* button) {
    if (!button) return;
    const std::shared_ptr<Engine::Object> keep = button->shared_from_this();
    CoordViewBase::PressAsFinger(button);
}

}  // namespace

CoordDraftListView::CoordDraftListView() = default;
CoordDraftListView::~CoordDraftListView() = default;

void CoordDraftListView::Setup(Rows& rows) {
    Record("Setup", static_cast<std::int32_t>(rows.Count()));
    // Setup replaces the rows, so calling it again does not append to the earlier ones.
    ClearRows();
    Engine::Transform* parent = scrollContent.Get();
    // Without a source or a parent no row is made, but the watch and the count below still run;
    // the count is then 0 and the placeholder shows.
    if (listItemSource && parent) {
        // A copy: building a row must not see the list change under it.
        const std::vector<Row> drafts = rows.Items();
        for (const Row& draft : drafts) {
            // Null entries get no row, so the count reported can be lower than the collection's:
            // five entries with one null give 4.
            if (!draft) continue;
            CoordDraftListItem* item = listItemSource.Instantiate(parent);
            item->gameObject()->SetActive(true);
            item->Setup(draft);
            // A new row starts as ResetView would leave it: not selected, not ticked, tick box
            // hidden.
            item->SetSelect(false);
            item->SetToggle(false);
            item->ShowToggle(false);
            listItems.Add(Engine::ObjectRef<CoordDraftListItem>(item));
        }
    }
    Engine::ObjectRef<CoordDraftListView> self(this);
    // Setting a new watch ends the previous one, so a list set up earlier can no longer remove
    // rows here. Only removals are followed; a draft added later gets no row from this watch and
    // needs another Setup.
    listWatch.SetDisposable(rows.ObserveRemove().Subscribe([self](const Engine::Rx::CollectionRemoveEvent<Row>& removed) {
        if (CoordDraftListView* view = self.Get()) view->RemoveRowOf(removed.Value);
    }));
    // Called even for 0 rows, since that is what shows the placeholder. The watch is already in
    // place, so a listener that removes a draft in answer to this count still gets its row
    // removed.
    OnListItemCountChanged(listItems.Count());
}

// Matches by identity, so an equal copy of a draft finds no row. One event removes at most one
// row: a draft listed twice loses its first row and keeps the second. An unknown draft changes
// nothing and publishes no count.
void CoordDraftListView::RemoveRowOf(const Row& draft) {
    if (!draft) return;
    for (std::int32_t i = 0; i < listItems.Count(); ++i) {
        CoordDraftListItem* item = listItems[i].Get();
        if (!item || item->ItemData() != draft) continue;
        DestroyRowOfDraftList(item->gameObject());
        // RemoveAt shifts the later rows down and the count's listeners may change the list, so
        // the loop must not go on after this; hence the return below.
        listItems.RemoveAt(i);
        OnListItemCountChanged(listItems.Count());
        return;
    }
}

void CoordDraftListView::ClearRows() {
    // Iterates over a copy, so nothing that happens while a row is being hidden can disturb the
    // loop. No count is published here; the caller does that.
    const std::vector<Engine::ObjectRef<CoordDraftListItem>> rows = listItems.Items();
    for (const auto& row : rows)
        if (CoordDraftListItem* item = row.Get()) DestroyRowOfDraftList(item->gameObject());
    listItems.Clear();
}

void CoordDraftListView::UpdateDraftCount(std::int32_t count, std::int32_t max) {
    // A count of 3 with a max of 50 gives "3/50".
    const std::string text = std::to_string(count) + "/" + std::to_string(max);
    Record("UpdateDraftCount", text);
    if (ExTmpText* countText = draftCountText.Get()) countText->SetText(text);
}

std::shared_ptr<ICoordDraftSelectState> CoordDraftListView::CreateSelectState() {
    return std::make_shared<CoordDraftSelectState>(*this);
}

std::shared_ptr<ICoordDraftDeleteState> CoordDraftListView::CreateDeleteState() {
    return std::make_shared<CoordDraftDeleteState>(*this);
}

ExButton* CoordDraftListView::DeleteIconButton() { return deleteIconButton.Get(); }
ExTmpText* CoordDraftListView::TitleText() const { return titleText.Get(); }
ExTmpText* CoordDraftListView::DraftCountText() const { return draftCountText.Get(); }
Engine::GameObject* CoordDraftListView::FooterRoot() const { return footerRoot.Get(); }
ExButton* CoordDraftListView::AdjustmentButton() const { return adjustmentButton.Get(); }
ExButton* CoordDraftListView::FinishingButton() const { return finishingButton.Get(); }
ExButton* CoordDraftListView::DeleteConfirmButton() const { return deleteConfirmButton.Get(); }

void CoordDraftListView::UpdateDeleteConfirmText(std::int32_t count) {
    // A count of 3 gives "3件 削除する"; 0 has no special case and gives "0件 削除する".
    if (ExTmpText* text = deleteButtonText.Get()) text->SetText(std::to_string(count) + "件 削除する");
}

// Leaves footerRoot and noneObject as they are, because they follow the row count and not the
// mode.
void CoordDraftListView::ResetView() {
    DeselectAll();
    SetAllToggle(false);
    ShowItemToggle(false);
    if (ExTmpText* title = titleText.Get()) title->SetText(std::string());
    SetShownOfDraftList(draftCountText, false);
    SetShownOfDraftList(deleteIconButton, false);
    SetShownOfDraftList(adjustmentButton, false);
    SetShownOfDraftList(finishingButton, false);
    SetShownOfDraftList(deleteConfirmButton, false);
}

void CoordDraftListView::DeselectAll() {
    for (const auto& row : listItems)
        if (CoordDraftListItem* item = row.Get()) item->SetSelect(false);
}

void CoordDraftListView::SetAllToggle(bool isToggle) {
    for (const auto& row : listItems)
        if (CoordDraftListItem* item = row.Get()) item->SetToggle(isToggle);
}

void CoordDraftListView::ShowItemToggle(bool isShow) {
    for (const auto& row : listItems)
        if (CoordDraftListItem* item = row.Get()) item->ShowToggle(isShow);
}

// Fits the screen first and publishes last, so a listener sees parts that already match the count.
// When the last row goes, itemCount is 0: the icon and footer hide, both select-mode buttons stop
// responding, the placeholder shows, and then 0 is sent.
void CoordDraftListView::OnListItemCountChanged(std::int32_t itemCount) {
    const bool any = itemCount > 0;
    SetShownOfDraftList(deleteIconButton, any);
    SetShownOfDraftList(footerRoot, any);
    SetInteractableOfDraftList(adjustmentButton, any);
    SetInteractableOfDraftList(finishingButton, any);
    SetShownOfDraftList(noneObject, !any);
    // Sent through a copy for the same reason as in PublishBack: a listener may destroy this view
    // during the call.
    auto changed = listItemCountChangedSubject;
    changed.OnNext(itemCount);
}

// Goes through the real button, so it reaches PublishBack only once OnOpen has subscribed to the
// clicks.
void CoordDraftListView::PressBack() { PressOfDraftList(backButton.Get()); }
void CoordDraftListView::PressDeleteIcon() { PressOfDraftList(deleteIconButton.Get()); }
void CoordDraftListView::PressAdjustment() { PressOfDraftList(adjustmentButton.Get()); }
void CoordDraftListView::PressFinishing() { PressOfDraftList(finishingButton.Get()); }
void CoordDraftListView::PressDeleteConfirm() { PressOfDraftList(deleteConfirmButton.Get()); }

bool CoordDraftListView::PressRow(std::int32_t index) {
    CoordDraftListItem* item = RowAt(index);
    if (!item) return false;
    item->PressAsFinger();
    // True says only that there was a row to press, not that the press had an effect.
    return true;
}

// Null both for an index out of range and for a row whose object is gone.
CoordDraftListItem* CoordDraftListView::RowAt(std::int32_t index) {
    if (index < 0 || index >= listItems.Count()) return nullptr;
    return listItems[index].Get();
}

bool CoordDraftListView::IsNoneShown() const { return IsShownOfDraftList(noneObject); }
bool CoordDraftListView::IsFooterShown() const { return IsShownOfDraftList(footerRoot); }
bool CoordDraftListView::IsDeleteIconShown() const { return IsShownOfDraftList(deleteIconButton); }

std::string CoordDraftListView::DeleteConfirmLabel() const {
    const ExTmpText* text = deleteButtonText.Get();
    // The label sits inside the button, so its own flag stays on when the button or the footer is
    // hidden; only activeInHierarchy notices that.
    return text && text->gameObject()->activeInHierarchy() ? text->text() : std::string();
}

Engine::Task<void> CoordDraftListView::OnOpen() {
    Engine::ObjectRef<CoordDraftListView> self(this);
    disposable.Add(OnClickAsObservable(backButton.Get()).Subscribe([self](const Engine::Rx::Unit&) {
        // Lock holds the view for the whole call, as a listener may close and destroy it.
        if (const auto view = self.Lock()) view->PublishBack();
    }));
    if (CoordDraftListItem* sample = listItemPrefab.Get()) sample->gameObject()->SetActive(false);
    // Clears the mode parts before the base opening starts, so the screen does not open with
    // leftovers of the template or of a mode.
    ResetView();
    return CoordViewBase::OnOpen();
}

void CoordDraftListView::OnBack(BackReason) {
    // Holds the view until PublishBack has returned. The reason is ignored: each kind of back is
    // reported alike.
    const auto keep = Engine::ObjectRef<CoordDraftListView>(this).Lock();
    PublishBack();
}

void CoordDraftListView::PublishBack() {
    // A copy: a listener may destroy the screen.
    auto back = backSubject;
    back.OnNext({});
}

void CoordDraftListView::OnDestroy() {
    // The subscriptions go first, so no click or removal reaches the view while it is torn down;
    // then the count's listeners are told that no more will come, and the base runs last.
    disposable.Dispose();
    listWatch.Dispose();
    listItemCountChangedSubject.OnCompleted();
    CoordViewBase::OnDestroy();
}

}  // namespace Tamsine::UI
