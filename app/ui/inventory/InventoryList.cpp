/*
 * Shows a grid of items that can be narrowed by category, either as the inventory or as the wish
 * list, with an optional block of acquired items above it. A tap on a type button or a category
 * entry ends up in categorySubject, which tells subscribers what to show; the new item count then
 * comes back through UpdateList. OnOpen measures the untouched layout, and SetupCategory and
 * AddAcquiredList compute sizes from those values, so it has to run before them. AddAcquiredList
 * should precede UpdateList, whose empty message depends on whether acquired tiles are showing.
 */
#include "app/ui/inventory/InventoryList.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "app/coord/Define.h"
#include "app/coord/model/CoordListItemData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CategoryListItemData.h"
#include "app/ui/coord/CategoryListLayout.h"
#include "app/ui/filter/FilterCategoryList.h"
#include "app/ui/inventory/InventoryListLayout.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupGrid.h"

namespace Tamsine::UI {

namespace {

// A part that is absent counts as 0 high, so the sums below need no null checks of their own.
float HeightOfInventoryList(const Engine::RectTransform* rect) { return rect ? rect->rect().height() : 0; }

void ColorOfInventoryList(ExButton* button, const Engine::Color& color) {
    if (!button) return;
    if (Engine::Graphic* graphic = button->targetGraphic()) graphic->SetColor(color);
}

// A missing button gives a stream that never fires, so callers can subscribe either way.
Engine::Rx::Observable<Engine::Rx::Unit> ClicksOfInventoryList(const Engine::ObjectRef<ExButton>& button) {
    if (ExButton* shown = button.Get()) return OnClickAsObservable(shown);
    return Engine::Rx::Never<Engine::Rx::Unit>();
}

}  // namespace

InventoryList::InventoryList() = default;
InventoryList::~InventoryList() = default;

Engine::Task<void> InventoryList::OnOpen() {
    // These three values are the baseline for later layout changes. They must be read before
    // anything is resized or moved, or every later height would be off by that change.
    defaultHeight = GridHeight();
    if (Engine::RectTransform* bar = filterRect.Get()) defaultFilterY = bar->anchoredPosition().y;
    if (Brivel::UI::LayoutGroupGrid* grid = gridLayout.Get()) defaultPaddingTop = grid->padding.top;
    if (ExTmpText* label = emptyText.Get()) label->gameObject()->SetActive(false);
    // The handlers hold a reference that can turn empty instead of a raw this, so a tap arriving
    // after the view is gone does nothing.
    const Engine::ObjectRef<InventoryList> self(this);
    const auto wire = [&](const Engine::ObjectRef<ExButton>& button, pb::ItemCategory category, pb::ItemType type) {
        ClicksOfInventoryList(button)
            .Subscribe([self, category, type](Engine::Rx::Unit) {
                if (InventoryList* view = self.Get()) view->SetupCategory(category, type);
            })
            .AddTo(disposables);
    };
    // ITEM_CATEGORY_NONE stands for all items; the type passed with it does not affect the
    // highlight, because isAll is tested first.
    wire(allButton, pb::ITEM_CATEGORY_NONE, pb::AVATAR);
    wire(avatarButton, pb::DRESS, pb::AVATAR);
    wire(roomButton, pb::SPACE, pb::SCENE);
    if (CommonHeader* bar = header.Get()) {
        bar->SetupOption(CommonHeader::OptionType::MainText | CommonHeader::OptionType::SubText |
                         CommonHeader::OptionType::Back);
        bar->BackObservable()
            .Subscribe([self](Engine::Rx::Unit) {
                // The Closed check keeps a second tap on back from closing the view again.
                if (InventoryList* view = self.Get(); view && !view->Closed()) view->Close(false);
            })
            .AddTo(disposables);
    }
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> InventoryList::OnClose(bool force) {
    // Stops the marker's slide so that it does not go on while the view closes.
    markerTween.Kill();
    return AbstractSubLayer::OnClose(force);
}

void InventoryList::Open(CoordListItem::GetElement getElement, std::function<void(const std::string&)> select,
                         Item::WishHandler onWish, pb::ItemCategory category, pb::ItemType itemType, Mode listMode,
                         const std::string& title, const std::string& subTitle) {
    mode = listMode;
    InventoryListLayout* grid = inventoryListLayout.Get();
    if (grid) {
        // The inventory's tiles show a fixed wish mark and take no wish taps.
        grid->SetFunc(std::move(getElement), mode == Mode::WishList ? std::move(onWish) : Item::WishHandler());
        // An empty select would throw when called, so it is not subscribed. Each call of Open adds
        // its own subscription, held in disposables until the view is destroyed.
        if (select)
            Engine::TakeUntilDestroy(grid->OnSelectObservable(), *this)
                .Subscribe([select](const std::string& itemId) { select(itemId); })
                .AddTo(disposables);
    }
    if (CommonHeader* bar = header.Get()) bar->SetText(title, subTitle);
    if (mode == Mode::Inventory) {
        if (Engine::RectTransform* area = acquiredRect.Get()) area->gameObject()->SetActive(false);
    }
    // Comes last because it announces the category through categorySubject at once; the grid's
    // functions and the header must be in place by then. Whoever wants this first value has to
    // subscribe before calling Open.
    SetupCategory(category, itemType);
}

void InventoryList::SetupCategory(pb::ItemCategory defaultCategory, pb::ItemType targetType) {
    isAll = defaultCategory == pb::ITEM_CATEGORY_NONE;
    std::vector<CategoryListItemData> entries;
    // The entries capture a copy of the subject rather than this, so their callbacks do not depend
    // on the view.
    const Engine::Rx::Subject<pb::ItemCategory> to = categorySubject;
    for (const auto& [category, type] : Coord::Define::CategorySort) {
        // These two categories get no entry in the bar. The others appear in the order of
        // CategorySort, and one without a display name falls back to its enum name.
        if (category == pb::SKIN || category == pb::FACELINE) continue;
        const std::optional<std::string_view> name = Coord::Define::FindCategoryName(category);
        entries.emplace_back(category, name ? std::string(*name) : pb::ItemCategory_Name(category),
                             [to](pb::ItemCategory chosen) { to.OnNext(chosen); }, CategoryListItem::BadgeType::None);
    }
    CategoryListLayout* bar = categoryListLayout.Get();
    // The grid gains the room of each bar that is hidden: the filter bar in the wish list, the
    // category bar while all items are shown. With a default of 1000, a filter bar of 60 and a
    // category bar of 80, the wish list of all items gets 1140, and an inventory narrowed to one
    // type stays at 1000.
    const float barHeight = bar ? bar->Height() : 0;
    float height = defaultHeight;
    if (mode == Mode::WishList) height += HeightOfInventoryList(filterRect.Get());
    if (isAll) height += barHeight;
    SetGridHeight(height);
    // The filter bar sits right under the category bar, and takes its place while it is hidden.
    if (Engine::RectTransform* filterBar = filterRect.Get())
        filterBar->SetAnchoredPosition({filterBar->anchoredPosition().x, defaultFilterY + (isAll ? barHeight : 0)});
    if (bar) {
        bar->gameObject()->SetActive(!isAll);
        bar->Setup(entries, false);
        bar->ChangeCategory(defaultCategory);
    }
    // Sent even when the category has not changed, so choosing the same button again makes
    // subscribers run again. The grid already has its new height at this point.
    categorySubject.OnNext(defaultCategory);
    SetButtonEffect(targetType);
}

void InventoryList::SetGridHeight(float height) {
    InventoryListLayout* grid = inventoryListLayout.Get();
    Engine::RectTransform* rect = grid ? grid->Rect() : nullptr;
    if (!rect) return;
    // The size delta is shifted by the difference between wanted and current height, which works
    // whether or not the anchors stretch the rectangle. At a height of 1000 with a delta of -200,
    // asking for 1140 gives -60.
    rect->SetSizeDelta({rect->sizeDelta().x, rect->sizeDelta().y + height - HeightOfInventoryList(rect)});
    // Passing the same count makes the group lay out its cells again for the new height; before it
    // is initialized there is nothing to refresh.
    if (Brivel::UI::LayoutGroup* group = grid->LayoutGroup(); group && group->Initialized())
        group->ForceUpdateElementCount(group->count());
}

// Nobody waits for the task, so it runs on by itself and the effect appears a frame after this
// returns.
void InventoryList::SetButtonEffect(pb::ItemType targetType) { ApplyButtonEffect(targetType).Forget(); }

Engine::Task<void> InventoryList::ApplyButtonEffect(pb::ItemType targetType) {
    const Engine::ObjectRef<InventoryList> self(this);
    auto frame = Engine::Tasks::NextFrame(GetCancellationTokenOnDestroy());
    try {
        // Destroying the view cancels the wait, which surfaces here as an exception; there is
        // nothing left to colour then, so the task just ends.
        co_await frame;
    } catch (...) {
        co_return;
    }
    // The view may have gone during the wait, so it is looked up again and everything below goes
    // through view. isAll is read now and reflects the latest SetupCategory, while targetType is
    // still the value passed in.
    InventoryList* view = self.Get();
    if (!view) co_return;
    // FACE belongs to the avatar button, although that button itself passes AVATAR.
    const bool avatar = targetType == pb::AVATAR || targetType == pb::FACE;
    const bool room = targetType == pb::SCENE;
    const Engine::Color whiteColor = view->white.Color();
    const Engine::Color greyColor = view->grey.Color();
    ColorOfInventoryList(view->allButton.Get(), view->isAll ? whiteColor : greyColor);
    ColorOfInventoryList(view->avatarButton.Get(), !view->isAll && avatar ? whiteColor : greyColor);
    ColorOfInventoryList(view->roomButton.Get(), !view->isAll && room ? whiteColor : greyColor);
    Engine::ObjectRef<ExButton> target =
        view->isAll ? view->allButton : (avatar ? view->avatarButton : view->roomButton);
    // Set before the marker is checked, so MarkedButton gives an answer even in a layout without a
    // marker.
    view->markedButton = target;
    Engine::RectTransform* marker = view->selectMarker.Get();
    ExButton* button = target.Get();
    if (!marker || !button) co_return;
    // The cast is unchecked: a button's transform has to be a RectTransform.
    auto* buttonRect = static_cast<Engine::RectTransform*>(button->transform());
    const float x = buttonRect->anchoredPosition().x;
    // Without this, two tweens would write the marker's x when buttons are tapped in quick
    // succession. The new one starts from the current x, so the marker carries on from where it
    // was.
    view->markerTween.Kill();
    const Engine::ObjectRef<Engine::RectTransform> markerRef(marker);
    view->markerTween = Engine::Tweens::To<float>(
                            [markerRef] { return markerRef ? markerRef->anchoredPosition().x : 0.0f; },
                            [markerRef](float value) {
                                if (markerRef) markerRef->SetAnchoredPosition({value, markerRef->anchoredPosition().y});
                            },
                            x, Coord::Define::DurationTime)
                            .SetLink(marker);
    // The width jumps to the new button's at once; only x is animated. Since x is copied from the
    // button, both anchored positions have to be measured from the same reference.
    marker->SetSizeDelta({buttonRect->sizeDelta().x + MarkerMargin, marker->sizeDelta().y});
}

// The bar is visible in the inventory only, which is why SetupCategory adds its height to the grid
// in the wish list.
void InventoryList::SetupFilter(const std::string& sort, const std::string& filter) {
    if (Filter::FilterCategoryList* bar = filterCategoryList.Get())
        bar->Setup(mode == Mode::Inventory, sort, filter);
    if (Engine::RectTransform* rect = filterRect.Get()) rect->gameObject()->SetActive(mode == Mode::Inventory);
}

void InventoryList::UpdateList(std::int32_t count) {
    InventoryListLayout* grid = inventoryListLayout.Get();
    if (grid) grid->UpdateList(count);
    Brivel::UI::LayoutGroupGrid* cells = gridLayout.Get();
    if (Engine::GridLayoutGroup* acquired = acquiredGrid.Get(); acquired && cells) {
        Engine::RectOffset padding = acquired->padding();
        // The acquired tiles take over the main grid's side padding so that both blocks keep the
        // same margins; top and bottom stay as they were.
        padding.left = cells->padding.left;
        padding.right = cells->padding.right;
        acquired->SetPadding(padding);
    }
    ExTmpText* label = emptyText.Get();
    if (!label) return;
    // Acquired tiles count as content: with a count of 0 but the acquired area showing, no message
    // appears.
    const bool empty = count <= 0 && !IsAcquiredShown();
    label->gameObject()->SetActive(empty);
    // An override wins in both modes, and one holding an empty string still counts as set.
    if (empty)
        label->SetText(emptyOverride ? *emptyOverride
                                     : std::string(mode == Mode::WishList ? EmptyWishListText : NotFoundText));
}

// Passing nullopt brings back the mode's own text. The label changes only at the next UpdateList.
void InventoryList::SetEmptyText(std::optional<std::string> text) { emptyOverride = std::move(text); }

void InventoryList::AddAcquiredList(const std::optional<Rows>& acquiredList,
                                    std::function<void(const std::string&)> onSelect, Item::WishHandler onWish) {
    Engine::RectTransform* area = acquiredRect.Get();
    Engine::RectTransform* parent = acquiredParent.Get();
    // Without these parts nothing is touched, so earlier tiles and padding stay.
    if (!area || !parent || !itemTemplate) return;
    // Removed immediately rather than at the end of the frame, because the rebuild below would
    // otherwise still lay out the old tiles beside the new ones.
    for (const Engine::ObjectRef<Item>& tile : acquiredItems)
        if (Item* shown = tile.Get()) Engine::Object::DestroyImmediate(shown->gameObject());
    acquiredItems.clear();
    // No list and an empty list are treated alike: the old tiles go, the area is hidden and the
    // padding returns to its default.
    const Rows rows = acquiredList.value_or(Rows{});
    for (const std::shared_ptr<CoordListItemData>& row : rows) {
        if (!row) continue;
        Item* tile = itemTemplate.Instantiate(parent);
        tile->gameObject()->SetActive(true);
        tile->Setup(row->ItemId(), row->Category(), row->Rarity(), onSelect, Tamsine::Size::X128,
                    Tamsine::IconSize::S);
        // An item the user no longer owns has no count, and shows none.
        tile->SetCount(row->Count().Value(), false);
        tile->SetOptions(row->ShowFlag());
        // The tile receives the address of the row's own wish state. The local rows give up their
        // share on return, so a tile that keeps the address relies on another owner holding the
        // row.
        tile->SetFunctions(&row->IsWish(), onWish, nullptr);
        acquiredItems.emplace_back(tile);
    }
    const bool shown = !acquiredItems.empty();
    area->gameObject()->SetActive(shown);
    // The width read below has to reflect the area's new state, so the layout is brought up to
    // date now instead of waiting for the next pass.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    float height = 0;
    if (shown) {
        if (Engine::GridLayoutGroup* acquired = acquiredGrid.Get()) {
            const float width = parent->rect().width();
            const Engine::RectOffset padding = acquired->padding();
            const float cell = acquired->cellSize().x + acquired->spacing().x;
            // The last cell in a line needs no spacing after it, so one spacing is added to the
            // width before dividing. A width of 1000 with 20 of padding on each side, cells of 180
            // and spacing of 10 gives 970 / 190, hence 5 columns. The two max calls keep this
            // divisor and the one below from being zero.
            const int columns =
                std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding.left + padding.right) +
                                                         acquired->spacing().x) /
                                                        std::max(cell, 1.0f))));
            // Rounds up: 12 tiles in 5 columns make 16 / 5 = 3 lines. With cells 200 high, spacing
            // of 10 and vertical padding of 20 in total, the height is 20 + 600 + 20 = 640.
            const int lines = (static_cast<int>(acquiredItems.size()) + columns - 1) / columns;
            height = static_cast<float>(padding.top + padding.bottom) +
                     static_cast<float>(lines) * acquired->cellSize().y +
                     static_cast<float>(std::max(lines - 1, 0)) * acquired->spacing().y;
        }
        area->SetSizeDelta({area->sizeDelta().x, height});
    }
    acquiredHeight = height;
    if (Brivel::UI::LayoutGroupGrid* cells = gridLayout.Get()) {
        // The main grid's first line is pushed down by the height of the acquired area. Adding to
        // the default rather than the current padding keeps repeated calls from piling up, and a
        // height of 0 restores the default. Any fraction is cut off.
        cells->padding.top = defaultPaddingTop + static_cast<int>(height);
        if (cells->Initialized()) cells->ForceUpdateElementCount(cells->count());
    }
}

// Without a filter bar this and the four streams below neither fire nor complete, so callers can
// subscribe without checking.
Engine::Rx::Observable<Engine::Rx::Unit> InventoryList::SortObservable() const {
    Filter::FilterCategoryList* bar = filterCategoryList.Get();
    return bar ? bar->SortObservable() : Engine::Rx::Never<Engine::Rx::Unit>();
}
Engine::Rx::Observable<Engine::Rx::Unit> InventoryList::RarityObservable() const {
    Filter::FilterCategoryList* bar = filterCategoryList.Get();
    return bar ? bar->RarityObservable() : Engine::Rx::Never<Engine::Rx::Unit>();
}
Engine::Rx::Observable<Engine::Rx::Unit> InventoryList::SearchObservable() const {
    Filter::FilterCategoryList* bar = filterCategoryList.Get();
    return bar ? bar->SearchObservable() : Engine::Rx::Never<Engine::Rx::Unit>();
}
Engine::Rx::Observable<Engine::Rx::Unit> InventoryList::FilterObservable() const {
    Filter::FilterCategoryList* bar = filterCategoryList.Get();
    return bar ? bar->FilterObservable() : Engine::Rx::Never<Engine::Rx::Unit>();
}
Engine::Rx::Observable<Engine::Rx::Unit> InventoryList::ClearObservable() const {
    Filter::FilterCategoryList* bar = filterCategoryList.Get();
    return bar ? bar->ClearObservable() : Engine::Rx::Never<Engine::Rx::Unit>();
}

Engine::RectTransform* InventoryList::FilterTutorialRect() const { return filterTutorialRect.Get(); }

bool InventoryList::IsEmptyShown() const {
    const ExTmpText* label = emptyText.Get();
    return label && label->gameObject()->activeSelf();
}

std::string InventoryList::EmptyShownText() const {
    const ExTmpText* label = emptyText.Get();
    // The label needs no check of its own, because IsEmptyShown is true only when there is one.
    return IsEmptyShown() ? label->text() : std::string();
}

bool InventoryList::IsAcquiredShown() const {
    const Engine::RectTransform* area = acquiredRect.Get();
    // Looks at the area's own active flag, so it stays true while a parent is hidden.
    return area && area->gameObject()->activeSelf();
}

std::vector<Item*> InventoryList::AcquiredItems() const {
    std::vector<Item*> tiles;
    // Tiles destroyed from elsewhere are left out, so the result can be shorter than
    // acquiredItems.
    for (const Engine::ObjectRef<Item>& tile : acquiredItems)
        if (Item* shown = tile.Get()) tiles.push_back(shown);
    return tiles;
}

float InventoryList::GridHeight() const {
    const InventoryListLayout* grid = inventoryListLayout.Get();
    // The const_cast is there only to reach Rect; the height is read and nothing is changed.
    return grid ? HeightOfInventoryList(const_cast<InventoryListLayout*>(grid)->Rect()) : 0;
}

// Null until the first button effect has run, which is a frame after SetupCategory.
const ExButton* InventoryList::MarkedButton() const { return markedButton.Get(); }

void InventoryList::OnDestroy() {
    markerTween.Kill();
    // The view's own subscriptions go before the subject completes; outside subscribers then learn
    // that no further category will come.
    disposables.Dispose();
    categorySubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
