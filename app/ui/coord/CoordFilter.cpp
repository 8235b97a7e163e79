/*
 * Drives a panel with a filter list and a blur list, of which the current tab shows one. Setup
 * fills the lists, SetDefaultSelectedFilter marks the starting cells, and OnOpen wires tabs, taps
 * and the hold area together. Taps reach listeners straight from the lists and are also stored in
 * two reactive properties. Two further subjects carry ids that are not taps: empty ones while the
 * picture is held, and the stored ones again on release and on closing. Because the hold does not
 * write to the stored ids, the choice survives it.
 */
#include "app/ui/coord/CoordFilter.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/network/proto/PostBlurTypeExtension.h"
#include "app/ui/control/HoldDetector.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"

namespace Tamsine::UI {

namespace {

// The pointer the hold fingers use.
constexpr int HoldFinger = 0;

// Keeps the order of TabLabelDict, which PressTab relies on when it pairs labels with tab items by
// index.
std::vector<std::pair<CoordFilter::TabType, std::string>> TabLabels() {
    std::vector<std::pair<CoordFilter::TabType, std::string>> labels;
    for (const auto& [tab, text] : CoordFilter::TabLabelDict()) labels.emplace_back(tab, text);
    return labels;
}

// The filter's picture into its cell. A missing renderer answer or a failure makes the cell
// unusable, except for the empty id (no filter), which stays choosable on its icon.
Engine::Task<void> RenderCellPicture(Engine::ObjectRef<CoordFilterItem> cell, CoordFilter::FilterThumbnailRenderer renderer,
                                     std::string filterId) {
    // The parameters are taken by value because the coroutine outlives the call that started it:
    // Setup forgets the task and goes on to the next cell.
    std::shared_ptr<Engine::Texture2D> picture;
    try {
        // The call itself stands inside the try, so a renderer that throws before it returns a
        // task is handled like one whose task fails.
        auto rendering = renderer(filterId);
        picture = co_await rendering;
    } catch (const std::exception&) {
        picture = nullptr;
    }
    CoordFilterItem* target = cell.Get();
    // The wait may outlast the cell. A cell that was destroyed, or that was set up for another id
    // meanwhile, must not receive this picture.
    if (!target || target->IsBeingDestroyed() || target->FilterId() != filterId) co_return;
    if (picture) {
        target->SetPicture(picture);
        target->SetSelectable(true);
    } else if (filterId.empty()) {
        target->SetIconById(CoordFilter::EmptyPostFilterThumbId);
        target->SetSelectable(true);
    } else {
        target->SetUnavailable();
    }
}

}  // namespace

CoordFilter::CoordFilter() = default;
CoordFilter::~CoordFilter() = default;

const std::array<std::pair<CoordFilter::TabType, const char*>, 2>& CoordFilter::TabLabelDict() {
    static const std::array<std::pair<TabType, const char*>, 2> labels{
        {{TabType::Filter, "フィルター"}, {TabType::Blur, "ぼかし"}}};
    return labels;
}

void CoordFilter::Setup(const Coord::Filter::CoordFilterContentModel& filterModel,
                        const Coord::Filter::CoordFilterContentModel& blurModel) {
    Record("Setup", static_cast<std::int32_t>(filterModel.ItemDataList().size()),
           static_cast<std::int32_t>(blurModel.ItemDataList().size()));
    // With a renderer the cells start locked and open one by one as their pictures arrive; without
    // one they stay choosable from the start and show icons. Either way the empty id falls back on
    // the icon of EmptyPostFilterThumbId, since it has no icon id of its own.
    if (CoordFilterContent* content = filterContent.Get()) {
        content->Setup(filterModel);
        if (filterThumbnailRenderer) {
            // Each cell waits for its picture before it can be chosen: a filter whose material
            // is missing must never go out.
            for (const auto& cell : content->Items()) {
                if (!cell) continue;
                cell->SetSelectable(false);
                RenderCellPicture(cell, filterThumbnailRenderer, cell->FilterId()).Forget();
            }
        } else {
            content->SetupThumbById([](const std::string& id) { return id.empty() ? std::string(EmptyPostFilterThumbId) : id; });
        }
    }
    if (CoordFilterContent* content = blurContent.Get()) {
        content->Setup(blurModel);
        // The blur icons are keyed by enum value in the template, while cells are found by string
        // id, so each type is turned into its id first.
        std::vector<std::pair<std::string, std::shared_ptr<Engine::Sprite>>> thumbs;
        for (const BlurThumb& thumb : blurThumbData) thumbs.emplace_back(PostBlurTypeExtension::ToId(thumb.blurType), thumb.icon);
        content->SetupThumb(thumbs);
    }
}

// Call this after Setup, which rebuilds the cells with no selection mark. The lists mark the cells
// without reporting, so the ids are written to the properties here; the select streams stay silent
// until a tap, a hold or closing.
void CoordFilter::SetDefaultSelectedFilter(const std::string& filterId, const std::string& blurId) {
    Record("SetDefaultSelectedFilter", filterId, blurId);
    if (CoordFilterContent* content = filterContent.Get()) content->SetSelect(filterId);
    if (CoordFilterContent* content = blurContent.Get()) content->SetSelect(blurId);
    selectedFilterIdRp.SetValue(filterId);
    selectedBlurIdRp.SetValue(blurId);
}

void CoordFilter::ChangeTab(TabType tab) {
    Record("ChangeTab", tab);
    // Only the property changes here. Once the panel is open, the subscription made in OnOpen
    // switches the lists, so this call and a finger on a tab take the same path.
    currentTabTypeRp.SetValue(tab);
}

// Merges the taps of the list with the panel's own re-emitted ids, so a listener handles both
// alike. The list is looked up at the time of the call; without one, only the panel's own ids
// arrive.
Engine::Rx::Observable<std::string> CoordFilter::SelectFilterObs() {
    Engine::Rx::Observable<std::string> own = filterSelectSubject;
    if (CoordFilterContent* content = filterContent.Get()) return content->SelectObs().Merge(own);
    return own;
}

Engine::Rx::Observable<std::string> CoordFilter::SelectBlurObs() {
    Engine::Rx::Observable<std::string> own = blurSelectSubject;
    if (CoordFilterContent* content = blurContent.Get()) return content->SelectObs().Merge(own);
    return own;
}

void CoordFilter::EmitStored() {
    // Copied first: a listener may change the choice or close the panel.
    const std::string filterId = selectedFilterIdRp.Value();
    const std::string blurId = selectedBlurIdRp.Value();
    filterSelectSubject.OnNext(filterId);
    blurSelectSubject.OnNext(blurId);
}

// Switches touches for everything under the root canvas group. OnOpen turns it off when a hold
// starts, and back on when the hold is cancelled or released.
void CoordFilter::SetContentBlocking(bool blocks) {
    if (Engine::CanvasGroup* group = rootCanvasGroup.Get()) group->SetBlocksRaycasts(blocks);
}

void CoordFilter::ShowList(TabType tab) {
    if (CoordFilterContent* content = filterContent.Get()) content->gameObject()->SetActive(tab == TabType::Filter);
    if (CoordFilterContent* content = blurContent.Get()) content->gameObject()->SetActive(tab == TabType::Blur);
}

Engine::Task<void> CoordFilter::OnOpen() {
    // Drops the subscriptions of an earlier opening; otherwise a second opening would store and
    // emit everything twice. Clear is used here because the container is filled again below, while
    // OnDestroy disposes it for good.
    wiring.Clear();
    if (CoordFilterContent* content = filterContent.Get()) content->gameObject()->SetActive(false);
    if (CoordFilterContent* content = blurContent.Get()) content->gameObject()->SetActive(false);

    // The callbacks capture this reference and resolve it on each call, so one that arrives after
    // the panel is destroyed does nothing.
    Engine::ObjectRef<CoordFilter> self(this);
    if (LabelTabSelector* tabs = tabSelector.Get())
        tabs->Setup<TabType>(
            currentTabTypeRp,
            [self](TabType tab) {
                if (CoordFilter* panel = self.Get()) panel->currentTabTypeRp.SetValue(tab);
            },
            TabLabels(), [](TabType tab, TabItem* item) {
                // Side by side about the bar's centre, where the selector bar measures from.
                const float x = (static_cast<float>(tab) - 0.5f) * TabSpacing;
                if (auto* rect = item ? item->LayoutRect() : nullptr) rect->SetAnchoredPosition({x, 0});
            });
    // A reactive property hands its current value to a new subscriber, so this also shows the
    // right list straight away, after both were hidden above.
    wiring.Add(currentTabTypeRp.Subscribe([self](const TabType& tab) {
        if (CoordFilter* panel = self.Get()) panel->ShowList(tab);
    }));
    // Taps are stored as they come, for EmitStored to send again later. For example, after a tap
    // on "A", a hold emits "" and the release emits "A", because the hold leaves the stored id
    // alone.
    if (CoordFilterContent* content = filterContent.Get())
        wiring.Add(content->SelectObs().Subscribe([self](const std::string& id) {
            if (CoordFilter* panel = self.Get()) panel->selectedFilterIdRp.SetValue(id);
        }));
    if (CoordFilterContent* content = blurContent.Get())
        wiring.Add(content->SelectObs().Subscribe([self](const std::string& id) {
            if (CoordFilter* panel = self.Get()) panel->selectedBlurIdRp.SetValue(id);
        }));
    if (HoldDetector* hold = holdDetector.Get()) {
        wiring.Add(hold->HoldStartObs().Subscribe([self](Engine::Rx::Unit) {
            if (CoordFilter* panel = self.Get()) panel->SetContentBlocking(false);
        }));
        // A press that ends before it counts as a hold has emitted nothing, so only the touches
        // are restored.
        wiring.Add(hold->HoldCancelObs().Subscribe([self](Engine::Rx::Unit) {
            if (CoordFilter* panel = self.Get()) panel->SetContentBlocking(true);
        }));
        wiring.Add(hold->HoldObs().Subscribe([self](Engine::Rx::Unit) {
            CoordFilter* panel = self.Get();
            if (!panel) return;
            // The picture as it is without filter and blur.
            panel->filterSelectSubject.OnNext(std::string());
            // Resolved again because a listener of the filter id may have destroyed the panel.
            if (CoordFilter* still = self.Get()) still->blurSelectSubject.OnNext(std::string());
        }));
        wiring.Add(hold->HoldReleaseObs().Subscribe([self](Engine::Rx::Unit) {
            CoordFilter* panel = self.Get();
            if (!panel) return;
            // Touches are restored first and the ids go out last, since a listener may close the
            // panel and nothing here uses it afterwards.
            panel->SetContentBlocking(true);
            panel->EmitStored();
        }));
    }
    return CoordViewBase::OnOpen();
}

Engine::Task<void> CoordFilter::OnClose(bool force) {
    // The stored ids go out before the base class begins to close. A panel closed in the middle of
    // a hold thus leaves its listeners with the chosen ids, not the empty ones.
    EmitStored();
    return CoordViewBase::OnClose(force);
}

void CoordFilter::OnDestroy() {
    wiring.Dispose();
    CoordViewBase::OnDestroy();
}

void CoordFilter::PressTab(TabType tab) {
    LabelTabSelector* tabs = tabSelector.Get();
    if (!tabs) return;
    const auto& labels = TabLabelDict();
    // Bounded by both lists, as the selector may hold fewer items than there are labels, for
    // instance before the panel was opened. The item at the label's index is taken to be that
    // label's tab.
    for (std::size_t i = 0; i < labels.size() && i < tabs->TabItems().size(); ++i) {
        if (labels[i].first != tab) continue;
        TabItem* item = tabs->TabItems()[i].Get();
        if (!item || !item->button) return;
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        item->button->OnPointerClick(data);
        return;
    }
}

// Returns true when the press was delivered, not when it selected something: a cell that is not
// selectable ignores it.
bool CoordFilter::PressCell(TabType tab, const std::string& id) {
    CoordFilterContent* content = (tab == TabType::Filter ? filterContent : blurContent).Get();
    CoordFilterItem* cell = content ? content->Find(id) : nullptr;
    // A finger cannot reach a cell of the hidden list.
    if (!cell || !cell->gameObject()->activeInHierarchy()) return false;
    cell->Press();
    return true;
}

void CoordFilter::PressHold() {
    HoldDetector* hold = holdDetector.Get();
    if (!hold) return;
    Engine::PointerEventData data;
    // ReleaseHold uses the same pointer id, so the detector sees one finger going down and up.
    data.SetPointerId(HoldFinger);
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    hold->OnPointerDown(data);
}

void CoordFilter::ReleaseHold() {
    HoldDetector* hold = holdDetector.Get();
    if (!hold) return;
    Engine::PointerEventData data;
    data.SetPointerId(HoldFinger);
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    hold->OnPointerUp(data);
}

bool CoordFilter::IsContentBlockingTouches() const {
    const Engine::CanvasGroup* group = rootCanvasGroup.Get();
    // Without a canvas group this reads false.
    return group && group->blocksRaycasts();
}

bool CoordFilter::IsListShown(TabType tab) const {
    const CoordFilterContent* content = (tab == TabType::Filter ? filterContent : blurContent).Get();
    // Looks at the list's own active flag, so it can be true while a parent is hidden; PressCell
    // asks for the whole hierarchy instead.
    return content && content->gameObject()->activeSelf();
}

}  // namespace Tamsine::UI
