/*
 * Drives the item-coordination screen by forwarding the streams of its child widgets into its own
 * subjects and by turning commands into changes on those widgets. User input flows outward: taps
 * in the grid, theme list, tabs, filter bar and side menus end in subjects that outside code can
 * subscribe to. Commands flow inward, and many also hand their name and arguments to Record.
 * OnOpen has to run first, since it wires the children and measures the full list height, and
 * SetupList should precede SetupCategory because the tabs depend on its collab flag. Child widgets
 * are optional, so methods check a reference before using it. The caption, selector and
 * adjust-button animations each keep a handle that is killed before a replacement starts and when
 * the screen closes.
 */
#include "app/ui/coord/CoordList.h"

#include <algorithm>
#include <cmath>

#include "app/coord/Define.h"
#include "app/coord/model/ThemeInfo.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CategoryListLayout.h"
#include "app/ui/coord/CoordListHeaderGroup.h"
#include "app/ui/coord/CoordListItem.h"
#include "app/ui/coord/CoordListLayout.h"
#include "app/ui/coord/CoordListLeftSideMenu.h"
#include "app/ui/coord/CoordListRightSideMenu.h"
#include "app/ui/coord/CoordListUsingItemGroup.h"
#include "app/ui/coord/ThemeList.h"
#include "app/ui/filter/FilterCategoryList.h"
#include "app/ui/widget/AvatarThumb.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/EnumInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/ui/LayoutGroupGrid.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

// Accepts an empty reference, so callers can pass optional widgets without testing them first.
void ShowOfCoordList(const Engine::ObjectRef<Engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// Both lambdas hold an ObjectRef instead of the raw pointer and test it on use, because the tween
// calls them on later frames when the group may be gone. The starting alpha comes from the getter,
// so a fade begins at whatever alpha the group has then.
Engine::Tween FadeOfCoordList(Engine::CanvasGroup* group, float to, float duration) {
    Engine::ObjectRef<Engine::CanvasGroup> ref(group);
    return Engine::Tweens::To<float>([ref] { return ref ? ref->alpha() : 0.0f; },
                                     [ref](float value) {
                                         if (ref) ref->SetAlpha(value);
                                     },
                                     to, duration)
        .SetLink(group);
}

}  // namespace

CoordList::CoordList() { backEvent = Coord::UiEvent::Close; }
CoordList::~CoordList() = default;

// ---- opening and closing

Engine::Task<void> CoordList::OnOpen() {
    // The buttons are wired while every one of them is still active; hiding comes after.
    Engine::Task<void> opening = CoordViewBase::OnOpen();
    // The base task is not awaited here. Preparation therefore finishes before OnOpen returns,
    // even if the opening itself is still in progress.
    PrepareOnOpen();
    return opening;
}

void CoordList::PrepareOnOpen() {
    // Mirrors the category stream into categoryRp, so a tapped tab and a ChangeCategory call both
    // update the current value through one path.
    disposables.Add(categorySubject.Subscribe([this](const pb::ItemCategory& category) { categoryRp.SetValue(category); }));
    ForwardThemeList();
    ForwardSideMenus();
    if (rightSideMenu) {
        rightSideMenu->ChangeShowRoomIcon(false);
        rightSideMenu->ChangeShowAvatarIcon(false);
    }
    ShowOfCoordList(avatarChangeBtn, false);
    if (avatarThumb) avatarThumb->SetThumbnail(std::shared_ptr<Engine::Texture>());
    // Both captions start transparent; SetItemName and ShowAvatarName fade them in when there is
    // text to show.
    if (itemNameBar) itemNameBar->SetAlpha(0);
    if (avatarNameRoot) avatarNameRoot->SetAlpha(0);
    // The bar's active flag is the sole record of whether it is open: ToggleFilterBar and
    // IsFilterBarShown read it back. It starts closed, which matches the full list height measured
    // below.
    if (filterCategoryList) filterCategoryList->gameObject()->SetActive(false);
    ShowOfCoordList(filterOn, false);
    ShowOfCoordList(adjustBtn, false);
    ShowOfCoordList(headRotateBtn, false);
    ShowOfCoordList(brightnessBtn, false);
    if (filterBtn) {
        // Listeners already on the button are dropped so that one press runs the toggle once. Two
        // copies would show and hide the bar within the same press.
        filterBtn->onClick().RemoveAllListeners();
        filterBtn->onClick().AddListener([this] { ToggleFilterBar(); });
    }
    if (filterCategoryList) {
        Filter::FilterCategoryList& bar = *filterCategoryList;
        disposables.Add(bar.SortObservable().Subscribe([this](Engine::Rx::Unit unit) { sortSubject.OnNext(unit); }));
        disposables.Add(bar.RarityObservable().Subscribe([this](Engine::Rx::Unit unit) { raritySubject.OnNext(unit); }));
        disposables.Add(bar.SearchObservable().Subscribe([this](Engine::Rx::Unit unit) { searchSubject.OnNext(unit); }));
        disposables.Add(bar.ClearObservable().Subscribe([this](Engine::Rx::Unit unit) { clearSubject.OnNext(unit); }));
    }
    // This is the height with the filter bar closed. ToggleFilterBar computes from this stored
    // value and not from the current height, so repeated toggling cannot shrink the lists step by
    // step.
    if (listLayout) defaultListHeight = listLayout->Height();
    if (CoordListHeaderGroup* header = coordListHeaderGroup.Get()) {
        header->Init();
        // A disabled header takes up no room, so the grid's top padding goes back to its default.
        // While the header is active, the rect-change subscription below keeps the padding equal
        // to its height.
        disposables.Add(header->OnDisableObservable().Subscribe(
            [this](Engine::Rx::Unit) { SetPaddingTop(PaddingTopDefault); }));
        disposables.Add(header->OnRectChangeObservable().Subscribe([this](Engine::Rx::Unit) { OnHeaderRectChanged(); }));
    }
}

void CoordList::ForwardThemeList() {
    ThemeList* themes = themeLayout.Get();
    if (!themes) return;
    // The theme list and the grid feed the same select and view-item subjects, so a subscriber
    // does not need to know which of the two is on screen.
    disposables.Add(themes->SelectObs().Subscribe(
        [this](const std::pair<std::string, bool>& tapped) { selectSubject.OnNext(tapped); }));
    disposables.Add(themes->IndexObs().Subscribe([this](const std::int32_t& row) { indexSubject.OnNext(row); }));
    disposables.Add(themes->OnViewItemObs().Subscribe(
        [this](const std::vector<std::string>& itemIds) { onViewItemSubject.OnNext(itemIds); }));
}

// The buttons active now were rewired to the screen's own stream when it opened; the menus report
// the others (the hidden half of each switch) on theirs, so each press arrives once.
void CoordList::ForwardSideMenus() {
    if (CoordListLeftSideMenu* left = leftSideMenu.Get()) {
        disposables.Add(left->UiEventObservable().Subscribe([this](const Coord::UiEvent& code) { uiEventSubject.OnNext(code); }));
        disposables.Add(left->ChangeSiblingIndexObs().Subscribe(
            [this](const std::pair<std::int32_t, std::int32_t>& change) { changeEquipListSiblingIndexSubject.OnNext(change); }));
        disposables.Add(left->IsSwipeProcessing().Subscribe(
            [this](const bool& processing) { isSwipeProcessingSubject.OnNext(processing); }));
    }
    if (CoordListRightSideMenu* right = rightSideMenu.Get())
        disposables.Add(right->UiEventObservable().Subscribe([this](const Coord::UiEvent& code) { uiEventSubject.OnNext(code); }));
}

Engine::Task<void> CoordList::OnClose(bool force) {
    // Animations stop before the base class starts closing, so a delayed callback such as the one
    // that reveals an adjust button cannot fire on a closing screen.
    sequence.Kill();
    tweener.Kill();
    adjustButtonAnim.Kill();
    return CoordViewBase::OnClose(force);
}

void CoordList::OnDestroy() {
    sequence.Kill();
    tweener.Kill();
    adjustButtonAnim.Kill();
    // The subscriptions capture this, so they have to end before the object does. OnClose leaves
    // them in place; they are released here.
    disposables.Dispose();
    CoordViewBase::OnDestroy();
}

// ---- grid

void CoordList::SetupList(GetElement element, bool collab) {
    // The function is kept as a member because ScrollIntoView also looks records up through it.
    // The parameter is empty-handed after the move, so the grid is given the member.
    getElement = std::move(element);
    isCollab = collab;
    Record("SetupList", collab);
    if (CoordListLayout* grid = listLayout.Get()) {
        grid->SetFunc(getElement);
        disposables.Add(grid->OnSelectObservable().Subscribe(
            [this](const std::pair<std::string, bool>& tapped) { selectSubject.OnNext(tapped); }));
        // The grid reports one id at a time while the theme list reports a batch. Wrapping the id
        // in a one-element vector lets both use the same subject.
        disposables.Add(grid->OnViewItemObservable().Subscribe(
            [this](const std::string& itemId) { onViewItemSubject.OnNext({itemId}); }));
    }
    // The scene tab goes away in collab mode; SetupCategory applies the same rule by leaving out
    // scene categories.
    if (collab) ShowOfCoordList(tabScene, false);
}

void CoordList::UpdateList(std::int32_t count, float position) {
    // Count and position are remembered so that OnHeaderRectChanged can repeat this update with
    // the same arguments. The stored position is the last one requested, not the live scroll
    // position, which GetScrollPos reads from the grid.
    listCount = count;
    listScrollPos = position;
    Record("UpdateList", count, position);
    if (listLayout) listLayout->UpdateList(count, position);
}

// Scroll positions run from 1 at the top to 0 at the bottom, so a missing grid reports the top.
float CoordList::GetScrollPos() const { return listLayout ? listLayout->GetScrollPos() : 1; }

void CoordList::ScrollTop() {
    Record("ScrollTop");
    if (listLayout && listLayout->ScrollRect()) listLayout->SetScrollPos(1);
}

// Adds the safe area's bottom inset, the tab bar's height and the bar's vertical offset. With an
// inset of 34, a bar 120 high and an offset of 10, the result is 164; without a bar it is 34.
float CoordList::GetListSize() const {
    float size = AbstractSubLayer::SafeAreaSize().Bottom;
    if (const CategoryListLayout* bar = categoryLayout.Get())
        size += bar->Height() + static_cast<Engine::RectTransform*>(bar->transform())->anchoredPosition().y;
    return size;
}

std::int32_t CoordList::GridCount() const { return listLayout ? listLayout->ElementCount() : 0; }
std::int32_t CoordList::CreatedCells() const { return listLayout ? listLayout->CreatedCount() : 0; }
std::vector<CoordListItem*> CoordList::VisibleCells() const {
    return listLayout ? listLayout->VisibleCells() : std::vector<CoordListItem*>{};
}

// Searches the visible cells, not the whole data set. An item that exists but is scrolled out of
// view gives nullptr, so ScrollIntoView may be needed beforehand.
CoordListItem* CoordList::FindCell(const std::string& itemId) const {
    for (CoordListItem* cell : VisibleCells())
        if (cell->BoundItemId() == itemId) return cell;
    return nullptr;
}

// Finds the record by a linear search through getElement, then converts its cell position to a
// scroll position. The result says whether the item is in the list, so it is true even when no
// scrolling was needed.
bool CoordList::ScrollIntoView(const std::string& itemId) {
    CoordListLayout* grid = listLayout.Get();
    if (!grid || !getElement || !layoutGroupGrid) return false;
    const std::int32_t count = GridCount();
    std::int32_t index = -1;
    // The loop ends at the first match, so with duplicate ids the earliest one wins. Null records
    // are passed over.
    for (std::int32_t i = 0; i < count && index < 0; ++i)
        if (const auto record = getElement(i); record && record->ItemId() == itemId) index = i;
    if (index < 0) return false;
    Engine::RectTransform* content = static_cast<Engine::RectTransform*>(layoutGroupGrid->transform());
    const float viewport = grid->Rect()->rect().height();
    const float scrollable = content->rect().height() - viewport;
    // When the content fits the viewport there is nothing to scroll. Returning here also keeps the
    // clamp's upper bound above its lower one and avoids dividing by zero below.
    if (scrollable <= 0) return true;
    const Engine::Rect cell = layoutGroupGrid->GetLocalPosition(index);
    // Rows run downward from the content's top: the cell's top sits |y| below it.
    const float top = std::clamp(std::abs(cell.y()) - PaddingTopDefault, 0.0f, scrollable);
    // With content 2400 high and a viewport of 900, 1500 can be scrolled. A cell whose top is 600
    // gives 1 - 600 / 1500 = 0.6. One in the last rows clamps to 1500 and gives 0, the bottom.
    grid->SetScrollPos(1 - top / scrollable);
    return true;
}

float CoordList::GridHeight() const { return listLayout ? listLayout->Rect()->sizeDelta().y : 0; }

float CoordList::GridTopPadding() const {
    return layoutGroupGrid ? static_cast<float>(layoutGroupGrid->padding.top) : 0;
}

// The layout group stores whole units, so the fraction is cut off. This writes the padding without
// asking the grid to update; OnHeaderRectChanged does that itself afterwards.
void CoordList::SetPaddingTop(float top) {
    if (layoutGroupGrid) layoutGroupGrid->padding.top = static_cast<int>(top);
}

void CoordList::OnHeaderRectChanged() {
    CoordListHeaderGroup* header = coordListHeaderGroup.Get();
    // Size changes of a hidden header are ignored, as they would otherwise replace the default
    // padding with the height of something not on screen.
    if (!header || !header->gameObject()->activeInHierarchy()) return;
    SetPaddingTop(std::trunc(header->RectTransform()->rect().height()));
    ++headerRelayouts;
    // The grid has to be updated for its cells to follow the new padding. Before the grid is
    // initialized there is nothing to repeat, and the padding is simply in place for the first
    // update.
    if (listLayout && listLayout->Initialized()) listLayout->UpdateList(listCount, listScrollPos);
}

// ---- tabs

std::string CoordList::CategoryName(pb::ItemCategory category) {
    // Categories without a defined display name fall back to the enum's own name, so a tab still
    // gets a label.
    if (const auto name = Coord::Define::FindCategoryName(category)) return std::string(*name);
    return pb::ItemCategory_Name(category);
}

// Builds the tabs in the order of CategorySort. Theme categories stay even when they hold no
// items, while others need a non-zero count; with no counting function, just the theme categories
// remain. The collab test comes first, so it removes scene categories of either kind.
void CoordList::SetupCategory(const std::vector<std::pair<pb::ItemCategory, CategoryListItem::BadgeType>>& badges,
                              std::function<std::int32_t(pb::ItemCategory)> countByCategory) {
    Record("SetupCategory", static_cast<std::int32_t>(badges.size()));
    categoryList.clear();
    for (const auto& [category, itemType] : Coord::Define::CategorySort) {
        if (isCollab && itemType == pb::SCENE) continue;
        if (!ItemTypeExtension::IsThemeType(category) && (!countByCategory || countByCategory(category) == 0))
            continue;
        CategoryListItem::BadgeType badge = CategoryListItem::BadgeType::None;
        // The first badge listed for a category is used, and later entries for the same category
        // are ignored. A category with no entry keeps None.
        for (const auto& [badgeCategory, badgeType] : badges)
            if (badgeCategory == category) {
                badge = badgeType;
                break;
            }
        categoryList.emplace_back(
            category, CategoryName(category), [this](pb::ItemCategory chosen) { categorySubject.OnNext(chosen); },
            badge);
    }
    if (categoryLayout) categoryLayout->Setup(categoryList, true);
}

// Switches the tab from code. The widgets are updated before the subject emits, so subscribers
// react to a view that already shows the new category. SelectCategory, by contrast, asks the bar
// to move its frame and publishes nothing itself.
void CoordList::ChangeCategory(pb::ItemType itemType, pb::ItemCategory category) {
    Record("ChangeCategory", itemType, category);
    shownCategory = category;
    if (categoryLayout) categoryLayout->ChangeCategory(category);
    SetButtonEffect(category, itemType, false);
    categorySubject.OnNext(category);
}

void CoordList::SelectCategory(pb::ItemCategory category) {
    Record("SelectCategory", category);
    if (categoryLayout) categoryLayout->SetSelectFrameFromCategory(category);
}

std::vector<pb::ItemCategory> CoordList::ShownTabs() const {
    const CategoryListLayout* bar = categoryLayout.Get();
    if (!bar || !bar->IsShown()) return {};
    return bar->TabCategories();
}

// A hidden or missing bar reports ITEM_CATEGORY_NONE, in line with ShownTabs returning an empty
// list in that case.
pb::ItemCategory CoordList::FramedTab() const {
    const CategoryListLayout* bar = categoryLayout.Get();
    return bar && bar->IsShown() ? bar->FramedCategory() : pb::ITEM_CATEGORY_NONE;
}

void CoordList::SetButtonEffect(pb::ItemCategory category, pb::ItemType itemType, bool isChanged) {
    Record("SetButtonEffect", category, itemType, isChanged);
    // The tab positions read further down come from this parent's layout. Rebuilding it at once
    // makes them current; otherwise the selector could aim at coordinates from before the latest
    // change.
    if (selector)
        if (auto* parent = dynamic_cast<Engine::RectTransform*>(selector->parent()))
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    if (rightSideMenu) rightSideMenu->SetButtonEffect(itemType);
    // FACE and AVATAR share the avatar tab and SCENE has the room tab. Any other item type falls
    // to the theme tab.
    Engine::RectTransform* chosen = itemType == pb::FACE || itemType == pb::AVATAR ? avatarBtn.Get()
                                    : itemType == pb::SCENE                         ? roomBtn.Get()
                                                                                    : themeBtn.Get();
    const std::pair<Engine::ObjectRef<Engine::RectTransform>*, Engine::ObjectRef<ExTmpText>*> tabs[] = {
        {&avatarBtn, &avatarTabLabel}, {&roomBtn, &roomTabLabel}, {&themeBtn, &themeTabLabel}};
    for (const auto& [tab, label] : tabs)
        if (*label)
            (*label)->SetColor(tab->Get() == chosen ? tabTextSelectedPalette.Color() : tabTextDeselectedPalette.Color());
    // The previous slide is stopped so that two tweens do not pull the selector towards different
    // tabs. The new one animates x alone, while the width jumps at once to the tab's width plus
    // SelectorMargin.
    tweener.Kill();
    if (selector && chosen) {
        const float x = chosen->anchoredPosition().x;
        tweener = Engine::DOAnchorPos(selector.Get(), {x, selector->anchoredPosition().y}, DurationTime);
        selector->SetSizeDelta({chosen->sizeDelta().x + SelectorMargin, selector->sizeDelta().y});
    }
    SetAdjustButton(category, isChanged);
}

void CoordList::OnSideMenuEnable(bool enable, pb::ItemCategory category, bool isChanged) {
    Record("OnSideMenuEnable", enable, category, isChanged);
    // The flag is stored because SetAdjustButton reads it on later calls too: while the side menu
    // is hidden, a category change must not bring an adjust button back.
    isHideSideMenu = !enable;
    if (leftSideMenu) leftSideMenu->SetEnable(enable);
    SetAdjustButton(category, isChanged);
}

// Shows at most one of the three adjust buttons. FACELINE and HAIR are tested before the general
// custom-face check, so they get their own button whatever that check says about them. Other
// categories, or a hidden side menu, leave all three off.
void CoordList::SetAdjustButton(pb::ItemCategory category, bool isChanged) {
    Engine::GameObject* chosen = nullptr;
    if (!isHideSideMenu) {
        if (category == pb::FACELINE)
            chosen = headRotateBtn.Get();
        else if (category == pb::HAIR)
            chosen = brightnessBtn.Get();
        else if (ItemTypeExtension::IsCustomFaceType(category))
            chosen = adjustBtn.Get();
    }
    // A pending reveal has to be cancelled before the choice is applied. Its delayed callback
    // would otherwise activate a button belonging to the previous category.
    adjustButtonAnim.Kill();
    for (Engine::GameObject* button : {adjustBtn.Get(), headRotateBtn.Get(), brightnessBtn.Get()})
        if (button && button != chosen) button->SetActive(false);
    if (!chosen) return;
    // The check mark is refreshed before the early return below, so a button that is already
    // showing still follows isChanged.
    if (Engine::Transform* check = chosen->transform()->Find("Check")) check->gameObject()->SetActive(isChanged);
    if (chosen->activeSelf()) return;
    Engine::ObjectRef<Engine::GameObject> ref(chosen);
    // The wait equals the selector's slide time, so the button appears as the slide ends. It is
    // then activated at 0.6 of its size and grows to full size in 0.1 seconds.
    adjustButtonAnim = Engine::Tweens::Sequence();
    adjustButtonAnim.AppendInterval(DurationTime)
        .AppendCallback([ref] {
            if (!ref) return;
            ref->transform()->SetLocalScale({0.6f, 0.6f, 1});
            ref->SetActive(true);
        })
        .Append(Engine::DOScale(chosen->transform(), 1.0f, 0.1f))
        .SetLink(chosen);
}

// ---- theme list, filter, header rows

void CoordList::ShowThemeList(bool show) {
    Record("ShowThemeList", show);
    SetThemeListShown(show);
}

// The theme list and the item grid take turns: showing one hides the other.
void CoordList::SetThemeListShown(bool show) {
    if (themeLayout) themeLayout->gameObject()->SetActive(show);
    if (listLayout) listLayout->gameObject()->SetActive(!show);
}

bool CoordList::IsThemeListShown() const { return themeLayout && themeLayout->gameObject()->activeSelf(); }

void CoordList::CreateThemeList(const Themes& themes, std::int32_t row) {
    Record("CreateThemeList", themes ? static_cast<std::int32_t>(themes->size()) : 0, row);
    // Shown first: the list wakes, and lays its rows out, only once it is active.
    SetThemeListShown(true);
    ThemeList* list = themeLayout.Get();
    if (!list) return;
    list->Open(themes ? *themes : std::vector<Coord::ThemeInfo>{});
    list->ToIndex(row);
}

// Unlike CreateThemeList, this does not change which list is on screen. A negative row means the
// scroll position is left alone, and null themes count as an empty list.
void CoordList::ReloadThemeList(const Themes& themes, std::int32_t row) {
    Record("ReloadThemeList", themes ? static_cast<std::int32_t>(themes->size()) : 0, row);
    ThemeList* list = themeLayout.Get();
    if (!list) return;
    list->Reload(themes ? *themes : std::vector<Coord::ThemeInfo>{});
    // Before the first CreateThemeList there are no rows to scroll to.
    if (row >= 0 && list->DisplayData()) list->ToIndex(row);
}

void CoordList::SetupFilter(bool isOn, const std::string& sortText, const std::string& rarityText,
                            const std::string& searchText) {
    Record("SetupFilter", isOn, sortText, rarityText, searchText);
    // isOn controls the indicator that a filter is in effect, not the bar. The bar is given its
    // present active state below, so refreshing the texts neither opens nor closes it.
    ShowOfCoordList(filterOn, isOn);
    if (Filter::FilterCategoryList* bar = filterCategoryList.Get())
        bar->Setup(bar->gameObject()->activeSelf(), sortText, rarityText, searchText);
}

void CoordList::SetFilterInteractable(pb::ItemCategory category) {
    Record("SetFilterInteractable", category);
    // Remembered because ToggleFilterBar applies the same rule again when the bar is opened or
    // closed later. SKIN and FACELINE are the categories that disable the filter controls.
    currentCategory = category;
    if (filterCategoryList) filterCategoryList->Interactable(category != pb::SKIN && category != pb::FACELINE);
}

bool CoordList::IsFilterBarShown() const { return filterCategoryList && filterCategoryList->gameObject()->activeSelf(); }

void CoordList::ToggleFilterBar() {
    Filter::FilterCategoryList* bar = filterCategoryList.Get();
    if (!bar) return;
    const bool show = !bar->gameObject()->activeSelf();
    bar->gameObject()->SetActive(show);
    bar->Interactable(currentCategory != pb::SKIN && currentCategory != pb::FACELINE);
    // With a full height of 1000 and a bar of 100, opening gives 900 and closing gives 1000 again.
    SetListHeights(show ? defaultListHeight - FilterBarHeight : defaultListHeight);
}

// Both lists are resized, including the one currently hidden, so switching between grid and themes
// while the bar is open keeps the right height. Widths stay as they are.
void CoordList::SetListHeights(float height) {
    Engine::RectTransform* themes = themeLayout ? static_cast<Engine::RectTransform*>(themeLayout->transform()) : nullptr;
    for (Engine::RectTransform* rect : {listLayout ? listLayout->Rect() : nullptr, themes})
        if (rect) rect->SetSizeDelta({rect->sizeDelta().x, height});
}

CoordListHeaderGroup* CoordList::HeaderGroup() const { return coordListHeaderGroup.Get(); }
CoordListLeftSideMenu* CoordList::LeftSideMenu() const { return leftSideMenu.Get(); }
CoordListRightSideMenu* CoordList::RightSideMenu() const { return rightSideMenu.Get(); }
ThemeList* CoordList::ThemeLayout() const { return themeLayout.Get(); }

void CoordList::SetRentalItem(const RentalItems& rentalItems, pb::ItemCategory category, OnItemSelect onSelect) {
    Record("SetRentalItem", static_cast<std::int32_t>(rentalItems.size()), category);
    CoordListHeaderGroup* header = coordListHeaderGroup.Get();
    if (!header) return;
    if (CoordListRentalItemGroup* group = header->RentalItemGroup())
        group->Setup(rentalItems, category, [onSelect](const std::string& itemId) {
            if (onSelect) onSelect(itemId, true);
        });
    header->ShowContent(CoordListHeaderGroup::ContentType::Rental, true);
    // Measured after the group is filled and its content shown, since both can alter the header's
    // height. A height of 212.7 becomes a padding of 212.
    SetPaddingTop(std::trunc(header->RectTransform()->rect().height()));
}

void CoordList::SetRentalItemFrame(const RentalItems& rentalItems) {
    Record("SetRentalItemFrame", static_cast<std::int32_t>(rentalItems.size()));
    if (CoordListHeaderGroup* header = coordListHeaderGroup.Get())
        if (CoordListRentalItemGroup* group = header->RentalItemGroup()) group->SetSelectFrame(rentalItems);
}

void CoordList::HideRentalItem() {
    Record("HideRentalItem");
    if (CoordListHeaderGroup* header = coordListHeaderGroup.Get())
        header->ShowContent(CoordListHeaderGroup::ContentType::Rental, false);
}

void CoordList::SetUsingItem(const std::vector<CoordListUsingItemGroup::ItemData>& usingItems,
                             pb::ItemCategory category, OnItemSelect onSelect) {
    Record("SetUsingItem", static_cast<std::int32_t>(usingItems.size()), category);
    CoordListHeaderGroup* header = coordListHeaderGroup.Get();
    if (!header) return;
    if (CoordListUsingItemGroup* group = header->UsingItemGroup())
        group->Setup(usingItems, category, [onSelect](const std::string& itemId) {
            if (onSelect) onSelect(itemId, false);
        });
    header->ShowContent(CoordListHeaderGroup::ContentType::Using, true);
    SetPaddingTop(std::trunc(header->RectTransform()->rect().height()));
}

void CoordList::HideUsingItem() {
    Record("HideUsingItem");
    CoordListHeaderGroup* header = coordListHeaderGroup.Get();
    if (!header) return;
    header->ShowContent(CoordListHeaderGroup::ContentType::Using, false);
    // The header is shared with the rental items. If those are still showing, the padding has to
    // stay, or the first grid row would slide under them.
    if (!header->IsAnyContentActive()) SetPaddingTop(PaddingTopDefault);
}

void CoordList::UsingItemGroupRecord::SetEquipItems(const std::vector<std::string>& ids) {
    // The ids are stored before the widgets are looked up, so the record holds them even when
    // there is no header or group to display them.
    itemIds = ids;
    if (CoordListHeaderGroup* header = owner.coordListHeaderGroup.Get())
        if (CoordListUsingItemGroup* group = header->UsingItemGroup()) group->SetEquipItems(ids);
}

// ---- buttons

void CoordList::ShowAvatarChangeButton(bool show) {
    Record("ShowAvatarChangeButton", show);
    ShowOfCoordList(avatarChangeBtn, show);
}

void CoordList::SetAvatarChangeButtonIcon(std::shared_ptr<Engine::Texture> texture) {
    // The null test has to come before the move below, which leaves the pointer empty.
    Record("SetAvatarChangeButtonIcon", texture != nullptr);
    if (avatarThumb) avatarThumb->SetThumbnail(std::move(texture));
}

void CoordList::HideMenuButton() {
    Record("HideMenuButton");
    ShowOfCoordList(menuButton, false);
}

void CoordList::SetActiveCloseButton(bool active) {
    Record("SetActiveCloseButton", active);
    ShowOfCoordList(closeButton, active);
}

// ---- side menus

void CoordList::SetBgLight(bool isLight) {
    bgLight = isLight;
    Record("SetBgLight", isLight);
    if (rightSideMenu) rightSideMenu->SetBgLight(isLight);
}

void CoordList::ChangeShowRoomIcon(bool show) {
    Record("ChangeShowRoomIcon", show);
    if (rightSideMenu) rightSideMenu->ChangeShowRoomIcon(show);
}

void CoordList::ChangeShowAvatarIcon(bool show) {
    Record("ChangeShowAvatarIcon", show);
    if (rightSideMenu) rightSideMenu->ChangeShowAvatarIcon(show);
}

void CoordList::SetHistoryButton(bool canUndo, bool canRedo) {
    Record("SetHistoryButton", canUndo, canRedo);
    if (rightSideMenu) rightSideMenu->SetHistoryButton(canUndo, canRedo);
}

void CoordList::SetItemList(const std::vector<std::string>& itemIds, pb::ItemCategory category, bool isAnimation,
                            const std::string& forceInAnimateId, OnItemDelete onDelete) {
    Record("SetItemList", static_cast<std::int32_t>(itemIds.size()), category, isAnimation, forceInAnimateId);
    if (leftSideMenu) leftSideMenu->SetItemList(itemIds, category, isAnimation, forceInAnimateId, std::move(onDelete));
}

// A pair that touches an empty slot comes back as two empty ids.
std::pair<std::string, std::string> CoordList::GetChangeItemIdPair(std::int32_t from, std::int32_t to) const {
    const CoordListLeftSideMenu* left = leftSideMenu.Get();
    // No menu gives the same answer as an empty slot, so callers have one case to handle: two
    // empty ids.
    if (!left) return {};
    return left->GetChangeItemIdPair(from, to).value_or(std::pair<std::string, std::string>{});
}

void CoordList::ChangeItemListOrder(const std::string& itemId1, const std::string& itemId2) {
    Record("ChangeItemListOrder", itemId1, itemId2);
    if (leftSideMenu) leftSideMenu->ChangeItemListOrder(itemId1, itemId2);
}

void CoordList::SetCategoryLabel(bool show) {
    Record("SetCategoryLabel", show);
    if (leftSideMenu) leftSideMenu->SetCategoryLabel(show);
}

void CoordList::SetCategoryText(const std::string& text) {
    Record("SetCategoryText", text);
    if (leftSideMenu) leftSideMenu->SetCategoryText(text);
}

// ---- captions and background

void CoordList::SetItemName(const std::string& text) {
    Record("SetItemName", text);
    if (itemName) itemName->SetText(text);
    sequence.Kill();
    Engine::CanvasGroup* bar = itemNameBar.Get();
    if (!bar) return;
    sequence = Engine::Tweens::Sequence();
    sequence.Append(FadeOfCoordList(bar, 1, DurationTime))
        .AppendInterval(CaptionHoldTime)
        .Append(FadeOfCoordList(bar, 0, DurationTime))
        .SetLink(bar);
}

// Uses the same sequence handle as SetItemName, so starting one caption stops the other's
// animation. This one waits a full hold time before fading in: with the figures 0.2 and 2 it would
// run for 4.4 seconds.
void CoordList::ShowAvatarName(const std::string& text) {
    Record("ShowAvatarName", text);
    if (avatarName) avatarName->SetText(text);
    sequence.Kill();
    Engine::CanvasGroup* root = avatarNameRoot.Get();
    if (!root) return;
    sequence = Engine::Tweens::Sequence();
    sequence.AppendInterval(CaptionHoldTime)
        .Append(FadeOfCoordList(root, 1, DurationTime))
        .AppendInterval(CaptionHoldTime)
        .Append(FadeOfCoordList(root, 0, DurationTime))
        .SetLink(root);
}

// Positive values lower the element because y grows upward; ResetBgHeight passes a negative value
// to raise it again.
void CoordList::MoveDown(Engine::RectTransform* rect, float by) {
    if (rect) rect->SetAnchoredPosition(rect->anchoredPosition() - Engine::Vector2(0, by));
}

void CoordList::AdjustBgHeight(float height) {
    Record("AdjustBgHeight", height);
    // A non-zero currentBgHeight means the shift is already applied, so further calls are ignored
    // until ResetBgHeight. After a call with 80, a call with 50 does nothing, and the reset raises
    // the background by the same 80.
    if (currentBgHeight != 0) return;
    currentBgHeight = height;
    MoveDown(bg.Get(), height);
    if (itemNameBar) MoveDown(static_cast<Engine::RectTransform*>(itemNameBar->transform()), height);
    // The left menu receives a fixed constant instead of the given height, and ResetBgHeight
    // passes the same constant with the opposite sign.
    if (leftSideMenu) leftSideMenu->SetAnchoredPositionY(-AdjustCoordListBgHeight);
}

void CoordList::ResetBgHeight() {
    Record("ResetBgHeight");
    if (currentBgHeight == 0) return;
    MoveDown(bg.Get(), -currentBgHeight);
    if (itemNameBar) MoveDown(static_cast<Engine::RectTransform*>(itemNameBar->transform()), -currentBgHeight);
    if (leftSideMenu) leftSideMenu->SetAnchoredPositionY(AdjustCoordListBgHeight);
    // Cleared last, because the moves above still need the stored amount. From here on
    // AdjustBgHeight takes effect again.
    currentBgHeight = 0;
}

}  // namespace Tamsine::UI
