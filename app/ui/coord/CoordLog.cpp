/*
 * Runs the past-posts panel: it turns presses and scrolling into subject events and shows the rows
 * its caller supplies. OnOpen wires the customise button and the scroll view. Setup then stores
 * the row getter and builds the recycling list once, and UpdateData changes the row count
 * afterwards. Cells pull their rows through that getter, bounded by rowCount, so both are set
 * before the list is told of a new count. Reaching the list's end raises one request for more, and
 * no other follows until UpdateData arrives.
 */
#include "app/ui/coord/CoordLog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/coord/Define.h"
#include "app/coord/model/LogData.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/coord/CoordLogItem.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "framework/ui/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

// A press as a finger makes it, once the app's button lock has passed; a disabled or hidden
void ShowOfCoordLog(const Engine::ObjectRef<Engine::GameObject>& part, bool show) {
    if (Engine::GameObject* go = part.Get()) go->SetActive(show);
}

// Reads the part's own switch, so the answer does not depend on whether the panel round it is
// active.
bool ShownOfCoordLog(const Engine::ObjectRef<Engine::GameObject>& part) {
    const Engine::GameObject* go = part.Get();
    return go && go->activeSelf();
}

}  // namespace

// The back key needs a code before Setup has run; Setup replaces it with the close button's.
CoordLog::CoordLog() { backEvent = Coord::UiEvent::ReturnToHome; }
CoordLog::~CoordLog() = default;

Engine::Task<void> CoordLog::OnOpen() {
    // Opening again would otherwise add a second set of listeners and raise each event twice.
    // Clear, unlike the Dispose in OnDestroy, leaves the composite ready for the additions below.
    wiring.Clear();
    if (ExButton* button = customBtn.Get()) {
        Engine::ObjectRef<ExButton> buttonRef(button);
        const auto id = button->onClick().AddListener([this] { customSubject.OnNext(true); });
        // The button may be destroyed before the panel, so the removal goes through a reference
        // that can turn out empty.
        wiring.Add(Engine::Disposable::Create([buttonRef, id] {
            if (ExButton* still = buttonRef.Get()) still->onClick().RemoveListener(id);
        }));
    }
    if (Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get()) {
        if (Engine::ScrollRect* scroll = group->ScrollRect()) {
            Engine::ObjectRef<Engine::ScrollRect> scrollRef(scroll);
            const auto id = scroll->onValueChanged().AddListener([this](Engine::Vector2) { MoreLoadCheck(); });
            wiring.Add(Engine::Disposable::Create([scrollRef, id] {
                if (Engine::ScrollRect* still = scrollRef.Get()) still->onValueChanged().RemoveListener(id);
            }));
        }
    }
    if (CoordLogItem* sample = itemPrefab.Get()) sample->gameObject()->SetActive(false);
    auto opening = CoordViewBase::OnOpen();
    co_await opening;
}

void CoordLog::OnDestroy() {
    // The listeners go first, so no press or scroll reaches a subject that has already completed.
    wiring.Dispose();
    selectSubject.OnCompleted();
    customSubject.OnCompleted();
    moreLoadSubject.OnCompleted();
    CoordViewBase::OnDestroy();
}

Brivel::UI::LayoutGroup* CoordLog::Group() const {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    return group ? group->LayoutGroup() : nullptr;
}

// Starts the panel on the Log tab with a new getter and bookmark action. The order matters: the
// tab is chosen before SetEmptyState, which picks its note by currentCategory, and getSource and
// rowCount are in place before the list rebinds or creates cells, which read both.
void CoordLog::Setup(bool isMulti, bool isCollab, std::int32_t count, GetSource source, OnBookmark bookmark) {
    count = std::max(count, 0);
    Record("Setup", isMulti, isCollab, count);
    getSource = std::move(source);
    onBookmark = std::move(bookmark);
    OnChangeCategory(Coord::UiEvent::Log);
    ShowOfCoordLog(pairSwitchDesc, isCollab);
    SetEmptyState(count);
    rowCount = count;

    Brivel::UI::LayoutGroup* group = Group();
    Engine::ScrollRect* scroll = scrollGroup ? scrollGroup->ScrollRect() : nullptr;
    if (group && scroll && listInitialized) {
        // A second set-up keeps the list and rebinds its cells to the new rows.
        group->UpdateElementCount(count);
    } else if (group && scroll && itemPrefab && scroll->viewport()) {
        // The sample cell is measured as laid out, so it has to exist by now; without it or a
        // viewport the list stays uninitialised and a later Setup tries again.
        const Engine::Vector2 elementSize =
            Brivel::UI::RectTransformExtension::GetActualRectSize(itemPrefab->RectTransform());
        group->Initialize(scroll->horizontal(), scroll->vertical(), scroll->viewport(), count, elementSize,
                          [this] { return CreateItem(); });
        listInitialized = true;
    }

    // The close button and the back key share one code: Close when isMulti is set, ReturnToHome
    // otherwise.
    const Coord::UiEvent closeEvent = isMulti ? Coord::UiEvent::Close : Coord::UiEvent::ReturnToHome;
    if (CoordUIEvent* button = closeButton.Get()) button->SetEventType(closeEvent);
    backEvent = closeEvent;
}

// The list calls this whenever it needs another cell. The cell gets callbacks into the panel
// rather than row data, and is bound to a row later through its UpdateData.
Brivel::UI::IListItem* CoordLog::CreateItem() {
    Brivel::UI::LayoutGroup* group = Group();
    if (!itemSource || !group) return nullptr;
    CoordLogItem* cell = itemSource.Instantiate(group->transform());
    cell->gameObject()->SetActive(true);
    // The getter is read at each call, so a later set-up reaches cells made before it.
    cell->Initialize(
        [this](std::int32_t index) -> std::shared_ptr<LogData> {
            // A recycled cell can ask for a row that a smaller count has removed. With rowCount 3,
            // indexes 0 to 2 reach the getter and 3 gives null, which leaves the cell unbound.
            if (!getSource || index < 0 || index >= rowCount) return nullptr;
            return getSource(index);
        },
        [this](std::int32_t index) { selectSubject.OnNext(index); },
        [this](const std::string& postId, bool isOn) {
            // The action may call Setup, which replaces onBookmark; the copy keeps the running
            // function alive until it returns.
            const OnBookmark action = onBookmark;
            if (action) action(postId, isOn);
        });
    return cell;
}

// Takes the new total of rows, not the number added. It has to be called after every request for
// more, even when nothing was added, because this is where isMoreLoading is cleared.
void CoordLog::UpdateData(std::int32_t count, bool moveTop) {
    count = std::max(count, 0);
    Record("UpdateData", count, moveTop);
    isMoreLoading = false;
    SetEmptyState(count);
    rowCount = count;
    if (Brivel::UI::LayoutGroup* group = Group(); group && listInitialized) group->UpdateElementCount(count);
    if (moveTop)
        if (Engine::ScrollRect* scroll = scrollGroup ? scrollGroup->ScrollRect() : nullptr)
            scroll->SetVerticalNormalizedPosition(1);
}

void CoordLog::UpdateBookmarkCount(std::int32_t count, std::int32_t max) {
    const std::string label = std::to_string(count) + "/" + std::to_string(max);
    Record("UpdateBookmarkCount", label);
    if (ExTmpText* text = bookmarkCountText.Get()) text->SetText(label);
}

// Changes the chosen tab and the label colours but not the rows or the empty notes; those follow
// with the next UpdateData.
void CoordLog::OnChangeCategory(Coord::UiEvent tab) {
    Record("OnChangeCategory", tab);
    currentCategory = tab;
    for (Coord::UiEvent code : {Coord::UiEvent::Log, Coord::UiEvent::Bookmark}) {
        CoordUIEvent* event = FindEventButton(code);
        if (!event) continue;
        const Engine::Color color = (code == tab ? blackPalette : grayPalette).Color();
        // The argument true takes in inactive labels too, so one shown later already has the right
        // colour.
        for (ExTmpText* label : event->gameObject()->GetComponentsInChildren<ExTmpText>(true)) label->SetColor(color);
    }
}

// Both notes are hidden first, so at most one is left showing after a change of tab. The customise
// button can be pressed only while there are rows.
void CoordLog::SetEmptyState(std::int32_t count) {
    ShowOfCoordLog(none, false);
    ShowOfCoordLog(noneBookmark, false);
    if (ExButton* button = customBtn.Get()) button->SetInteractable(count > 0);
    if (count > 0) return;
    ShowOfCoordLog(currentCategory == Coord::UiEvent::Log ? none : noneBookmark, true);
}

// Runs on every scroll change. If the threshold were 300, content 2000 high in a viewport of 460
// would ask for more once its y passed 1240, since 2000 - 300 < 460 + y.
void CoordLog::MoreLoadCheck() {
    if (isMoreLoading) return;
    Engine::ScrollRect* scroll = scrollGroup ? scrollGroup->ScrollRect() : nullptr;
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    Engine::RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
    if (!content || !viewport) return;
    const float contentHeight = content->rect().height();
    const float viewportHeight = viewport->rect().height();
    // Content that fits the view never asks for more.
    if (contentHeight <= viewportHeight) return;
    // Less than the threshold of content left below what is in view.
    if (contentHeight - Coord::Define::MoreLoadThreshold < viewportHeight + content->anchoredPosition().y) {
        // Set before the event goes out: a subscriber that answers at once through UpdateData
        // clears the flag, and setting it afterwards would block every later request.
        isMoreLoading = true;
        moreLoadSubject.OnNext(currentCategory);
    }
}

CoordLogItem* CoordLog::CellOf(std::int32_t row) const {
    Brivel::UI::LayoutGroup* group = Group();
    if (!group || !listInitialized) return nullptr;
    auto* cell = dynamic_cast<CoordLogItem*>(group->ActiveItem(row));
    // A pooled cell may be hidden, or unbound with index -1, so its own index and active state are
    // checked as well.
    if (!cell || cell->Index() != row || !cell->gameObject()->activeSelf()) return nullptr;
    return cell;
}

void CoordLog::PressTab(Coord::UiEvent tab) {
    if (tab != Coord::UiEvent::Log && tab != Coord::UiEvent::Bookmark) return;
    if (CoordUIEvent* event = FindEventButton(tab)) CoordViewBase::PressAsFinger(event->Button());
}

void CoordLog::PressClose() {
    if (CoordUIEvent* event = closeButton.Get()) CoordViewBase::PressAsFinger(event->Button());
}

void CoordLog::PressCustom() { CoordViewBase::PressAsFinger(customBtn.Get()); }

// True means that a cell was found and the press was passed on, not that the button accepted it.
bool CoordLog::PressCell(std::int32_t row) {
    CoordLogItem* cell = CellOf(row);
    if (!cell) return false;
    CoordViewBase::PressAsFinger(cell->button.Get());
    return true;
}

bool CoordLog::PressBookmark(std::int32_t row, bool isOn) {
    CoordLogItem* cell = CellOf(row);
    ExToggle* toggle = cell ? cell->bookmark.Get() : nullptr;
    // SetIsOn below does not go through a press, so the conditions under which a finger could
    // reach the switch are checked here.
    if (!toggle || !toggle->gameObject()->activeInHierarchy() || !toggle->IsInteractable()) return false;
    toggle->SetIsOn(isOn);
    return true;
}

void CoordLog::ScrollTo(float normalizedY) {
    if (Engine::ScrollRect* scroll = scrollGroup ? scrollGroup->ScrollRect() : nullptr)
        scroll->SetVerticalNormalizedPosition(std::clamp(normalizedY, 0.0f, 1.0f));
}

void CoordLog::ScrollToRow(std::int32_t row) {
    Brivel::UI::LayoutGroup* group = Group();
    Engine::ScrollRect* scroll = scrollGroup ? scrollGroup->ScrollRect() : nullptr;
    if (!group || !listInitialized || !scroll || !scroll->content() || !scroll->viewport()) return;
    if (row < 0 || row >= rowCount) return;
    const float range = scroll->content()->rect().height() - scroll->viewport()->rect().height();
    // With nothing to scroll there is no position to set, and the division below would be by zero
    // or less.
    if (range <= 0) return;
    // Cells hang from their top-left corner, y negative downwards: the row's top comes to the top.
    const float offset = std::clamp(-group->GetLocalPosition(row).y(), 0.0f, range);
    // Position 1 is the top. With content 1160 and viewport 460 the range is 700: a row 350 down
    // gives 0.5, and one 900 down is clamped to 700 and gives 0, so the last rows come into view
    // without reaching the top edge.
    scroll->SetVerticalNormalizedPosition(1 - offset / range);
}

bool CoordLog::IsEmptyShown() const { return ShownOfCoordLog(none); }
bool CoordLog::IsBookmarkEmptyShown() const { return ShownOfCoordLog(noneBookmark); }
bool CoordLog::IsPairNoteShown() const { return ShownOfCoordLog(pairSwitchDesc); }
bool CoordLog::IsCustomEnabled() const {
    const ExButton* button = customBtn.Get();
    return button && button->IsInteractable();
}
std::string CoordLog::BookmarkCountLabel() const {
    const ExTmpText* text = bookmarkCountText.Get();
    return text ? text->text() : std::string();
}
std::optional<bool> CoordLog::CellBookmark(std::int32_t row) const {
    CoordLogItem* cell = CellOf(row);
    const ExToggle* toggle = cell ? cell->bookmark.Get() : nullptr;
    if (!toggle) return std::nullopt;
    return toggle->isOn();
}
std::optional<bool> CoordLog::CellSelected(std::int32_t row) const {
    CoordLogItem* cell = CellOf(row);
    if (!cell) return std::nullopt;
    // A visible cell without a frame object counts as not selected, while a row without a visible
    // cell gives no value.
    const Engine::GameObject* frame = cell->selector.Get();
    return frame && frame->activeSelf();
}

}  // namespace Tamsine::UI
