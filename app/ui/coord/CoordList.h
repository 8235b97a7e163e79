/*
 * Declares the outfit list screen as a two-way surface: the presenter pushes state in through the
 * ICoordList setters, and what the user does leaves through Rx subjects that the interface hands
 * out as observables. Grid data is pulled rather than pushed: the screen holds a lookup function,
 * and a count with a scroll position says how many records there are and where to stand. A nested
 * record offers the worn-item ids through an interface of its own while living exactly as long as
 * the screen. Scroll, category and background state are kept here beside the handles of running
 * animations.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/view/ICoordList.h"
#include "app/ui/coord/CategoryListItemData.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Brivel::UI {
class LayoutGroupGrid;
class NativeText;
}  // namespace Brivel::UI

namespace Tamsine::UI::Filter {
class FilterCategoryList;
}

namespace Tamsine::UI {

// These types appear below only as pointers or ObjectRef handles, so a declaration is enough here;
// code that calls into one of them has to include that type's own header.
class AvatarThumb;
class CategoryListLayout;
class CoordListHeaderGroup;
class CoordListItem;
class CoordListLayout;
class CoordListLeftSideMenu;
class CoordListRightSideMenu;
class ExButton;
class ExTmpText;
class ThemeList;

// The item list screen of the outfit editor ("UI/Coord/CoordList", CoordList 48): type tabs,
// category tabs, the header rows and the item grid (or the theme list), the filter bar, the
// worn-item column and the right-hand buttons, captions and the editor's buttons. It only shows
// what the presenter hands it and reports taps. The back key sends Close.
class CoordList final : public CoordViewBase, public ICoordList {
public:
    // The grid's top padding while no header row shows.
    static constexpr float PaddingTopDefault = 8;
    // The filter bar takes this much of the grid's height while it shows.
    static constexpr float FilterBarHeight = 88;
    // The left side menu moves down this much with the background.
    static constexpr float AdjustCoordListBgHeight = 62;
    static constexpr float DurationTime = 0.2f;
    static constexpr float CaptionHoldTime = 2;
    // The selector under a type tab is this much wider than the tab.
    static constexpr float SelectorMargin = 40;

    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> bg;
    Engine::ObjectRef<CategoryListLayout> categoryLayout;
    // CoordListLayout makes the cells: its first successful UpdateList sets the grid up, later
    // ones only change the count, and a tap in a cell comes out of it as an item id with a rental
    // flag.
    Engine::ObjectRef<CoordListLayout> listLayout;
    Engine::ObjectRef<ThemeList> themeLayout;
    Engine::ObjectRef<Brivel::UI::LayoutGroupGrid> layoutGroupGrid;
    // Switches itself off when neither row shows. It compares its size in LateUpdate, so a row
    // shown now is reported by the rect-change observable from there and not inside the call that
    // showed it.
    Engine::ObjectRef<CoordListHeaderGroup> coordListHeaderGroup;
    Engine::ObjectRef<Engine::CanvasGroup> itemNameBar;
    Engine::ObjectRef<ExTmpText> itemName;
    Engine::ObjectRef<Engine::CanvasGroup> avatarNameRoot;
    Engine::ObjectRef<Brivel::UI::NativeText> avatarName;
    Engine::ObjectRef<Engine::GameObject> adjustBtn, headRotateBtn, brightnessBtn;
    Engine::ObjectRef<Engine::GameObject> tabScene;
    Engine::ObjectRef<AvatarThumb> avatarThumb;
    Engine::ObjectRef<Engine::GameObject> avatarChangeBtn, closeButton, menuButton;
    // The left one moves with the background.
    Engine::ObjectRef<CoordListLeftSideMenu> leftSideMenu;
    Engine::ObjectRef<CoordListRightSideMenu> rightSideMenu;
    Engine::ObjectRef<Engine::RectTransform> avatarBtn, roomBtn, themeBtn;
    Engine::ObjectRef<ExTmpText> avatarTabLabel, roomTabLabel, themeTabLabel;
    Engine::ObjectRef<Engine::RectTransform> selector;
    PaletteColorProperty tabTextSelectedPalette;
    PaletteColorProperty tabTextDeselectedPalette;
    Engine::ObjectRef<ExButton> filterBtn;
    Engine::ObjectRef<Engine::GameObject> filterOn;
    Engine::ObjectRef<Filter::FilterCategoryList> filterCategoryList;
    Engine::ObjectRef<Engine::RectTransform> categoryTabPos, accessoryListPos, translateButtonPos, finishButtonPos,
        itemSelectTutorialPos, changeAvatarTutorialPos;

    // Raised by the screen's controls.
    Engine::Rx::Subject<std::pair<std::string, bool>> selectSubject;
    Engine::Rx::Subject<std::int32_t> indexSubject;
    Engine::Rx::Subject<pb::ItemCategory> categorySubject;
    Engine::Rx::Subject<Engine::Rx::Unit> sortSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> raritySubject;
    Engine::Rx::Subject<Engine::Rx::Unit> searchSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> clearSubject;
    Engine::Rx::Subject<std::pair<std::int32_t, std::int32_t>> changeEquipListSiblingIndexSubject;
    Engine::Rx::Subject<bool> isSwipeProcessingSubject;
    // Carries a list of ids, while a grid cell reports a single id each time it binds to a record.
    Engine::Rx::Subject<std::vector<std::string>> onViewItemSubject;

    CoordList();
    ~CoordList() override;

    // The function is taken by value and the screen has a member to keep it, so whatever it
    // captures has to stay valid after this call, for as long as records may be asked for.
    void SetupList(GetElement getElement, bool isCollab) override;
    void SetupFilter(bool isOn, const std::string& sortText, const std::string& rarityText,
                     const std::string& searchText) override;
    void SetupCategory(const std::vector<std::pair<pb::ItemCategory, CategoryListItem::BadgeType>>& badges,
                       std::function<std::int32_t(pb::ItemCategory)> countByCategory) override;
    void ChangeCategory(pb::ItemType itemType, pb::ItemCategory category) override;
    void SelectCategory(pb::ItemCategory category) override;
    void ShowAvatarChangeButton(bool show) override;
    void SetAvatarChangeButtonIcon(std::shared_ptr<Engine::Texture> texture) override;
    void HideMenuButton() override;
    void SetActiveCloseButton(bool active) override;
    void SetBgLight(bool isLight) override;
    // The tab bar's top above the screen's bottom, safe area included.
    float GetListSize() const override;
    void ChangeShowRoomIcon(bool show) override;
    void ChangeShowAvatarIcon(bool show) override;
    // CoordListLayout::UpdateList treats the same two arguments like this: the count is clamped to
    // its maximum, a negative position leaves the scroll where it is, and a position above 1 is
    // taken as 1.
    void UpdateList(std::int32_t count, float position) override;
    float GetScrollPos() const override;
    void ScrollTop() override;
    void ShowThemeList(bool show) override;
    void CreateThemeList(const Themes& themes, std::int32_t row) override;
    void ReloadThemeList(const Themes& themes, std::int32_t row) override;
    void SetCategoryLabel(bool show) override;
    void SetCategoryText(const std::string& text) override;
    void SetFilterInteractable(pb::ItemCategory category) override;
    void SetButtonEffect(pb::ItemCategory category, pb::ItemType itemType, bool isChanged) override;
    void OnSideMenuEnable(bool enable, pb::ItemCategory category, bool isChanged) override;
    void SetItemList(const std::vector<std::string>& itemIds, pb::ItemCategory category, bool isAnimation,
                     const std::string& forceInAnimateId, OnItemDelete onDelete) override;
    // An index names a different item once the list is reordered, so the pair comes back by value
    // as ids, the form in which ChangeItemListOrder takes its two items.
    std::pair<std::string, std::string> GetChangeItemIdPair(std::int32_t from, std::int32_t to) const override;
    void ChangeItemListOrder(const std::string& itemId1, const std::string& itemId2) override;
    void SetRentalItem(const RentalItems& rentalItems, pb::ItemCategory category, OnItemSelect onSelect) override;
    void HideRentalItem() override;
    // The rental row makes the same split: CoordListRentalItemGroup::Setup builds its tiles anew,
    // while SetSelectFrame only re-marks tiles that exist, matched by item id. An entry without a
    // tile gets none from re-marking; it needs the full set-up.
    void SetRentalItemFrame(const RentalItems& rentalItems) override;
    void SetUsingItem(const std::vector<CoordListUsingItemGroup::ItemData>& usingItems, pb::ItemCategory category,
                      OnItemSelect onSelect) override;
    void HideUsingItem() override;
    void SetItemName(const std::string& text) override;
    void ShowAvatarName(const std::string& text) override;
    void SetHistoryButton(bool canUndo, bool canRedo) override;
    void AdjustBgHeight(float height) override;
    void ResetBgHeight() override;
    // Returns the member itself and not a copy, so the reference is valid only while this screen
    // exists.
    ICoordListUsingItemGroup& UsingItemGroup() override { return usingItemGroup; }

    // Handing the subject out as an Observable lets a caller subscribe through the interface
    // without being able to push values into it. The accessors that follow do the same for their
    // own subjects.
    Engine::Rx::Observable<std::pair<std::string, bool>> SelectObservable() override { return selectSubject; }
    Engine::Rx::Observable<std::int32_t> IndexObservable() override { return indexSubject; }
    Engine::Rx::Observable<pb::ItemCategory> CategoryObservable() override { return categorySubject; }
    // uiEventSubject is not declared in this class but inherited, so events raised by base class
    // code and by this screen share one stream.
    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() override { return uiEventSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> SortObservable() override { return sortSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> RarityObservable() override { return raritySubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> SearchObservable() override { return searchSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> ClearObservable() override { return clearSubject; }
    Engine::Rx::Observable<std::pair<std::int32_t, std::int32_t>> ChangeEquipListSiblingIndexObs() override {
        return changeEquipListSiblingIndexSubject;
    }
    Engine::Rx::Observable<bool> IsSwipeProcessingObs() override { return isSwipeProcessingSubject; }
    Engine::Rx::Observable<std::vector<std::string>> OnViewItemObservable() override { return onViewItemSubject; }

    // Returned by reference, so a subscriber sees later category changes through it; the property
    // lives inside the screen and must not be used after it.
    const Engine::Rx::ReadOnlyReactiveProperty<pb::ItemCategory>& CategoryRp() const override { return categoryRp; }
    // Get() gives a plain pointer that is null when nothing is assigned and does not keep the
    // object alive, so test it at each use instead of storing it. The five accessors below work
    // the same way.
    Engine::RectTransform* CategoryTabPos() const override { return categoryTabPos.Get(); }
    Engine::RectTransform* AccessoryListPos() const override { return accessoryListPos.Get(); }
    Engine::RectTransform* TranslateButtonPos() const override { return translateButtonPos.Get(); }
    Engine::RectTransform* FinishButtonPos() const override { return finishButtonPos.Get(); }
    Engine::RectTransform* ItemSelectTutorialPos() const override { return itemSelectTutorialPos.Get(); }
    Engine::RectTransform* ChangeAvatarTutorialPos() const override { return changeAvatarTutorialPos.Get(); }
    // The screen is its own layer: the conversion works because AbstractSubLayer is among its
    // bases, and it lets code that holds only an ICoordList reach the layer side of the same
    // object.
    AbstractSubLayer& SubLayer() override { return *this; }
    CoordListHeaderGroup* HeaderGroup() const;
    CoordListLeftSideMenu* LeftSideMenu() const;
    CoordListRightSideMenu* RightSideMenu() const;
    ThemeList* ThemeLayout() const;

    // What the screen shows now.
    pb::ItemCategory CurrentCategory() const { return shownCategory; }
    bool BgLight() const { return bgLight; }
    float BgHeight() const { return currentBgHeight; }
    // This is a live view of the nested record's vector. Copy it to keep a snapshot, since a
    // change to the list shows through the reference and can invalidate iterators.
    const std::vector<std::string>& EquipItemIds() const { return usingItemGroup.itemIds; }
    const GetElement& Element() const { return getElement; }
    // The category tabs shown, in order, and the one the frame marks (None without a frame).
    std::vector<pb::ItemCategory> ShownTabs() const;
    pb::ItemCategory FramedTab() const;
    // The grid's records, the cells made so far and the bound cells in view by index.
    std::int32_t GridCount() const;
    // A recycling grid rebinds cells it already has, so this number can stay far below GridCount()
    // however long the list is.
    std::int32_t CreatedCells() const;
    // A cell may be bound to another record as the grid scrolls, so a pointer held across a scroll
    // can stand for a different item. Read BoundItemId() again before relying on it.
    std::vector<CoordListItem*> VisibleCells() const;
    // The visible cell of the item, or null.
    CoordListItem* FindCell(const std::string& itemId) const;
    // Scrolls the grid until the item's cell shows; false when no record has that id.
    bool ScrollIntoView(const std::string& itemId);
    bool IsFilterBarShown() const;
    bool IsThemeListShown() const;
    float GridHeight() const;
    float GridTopPadding() const;
    // How often a header size change re-laid the grid.
    std::int32_t HeaderRelayouts() const { return headerRelayouts; }

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    // Implements the worn-item interface in a separate object, so the presenter can be given that
    // part alone. As a nested class it may use the private members of its owner.
    class UsingItemGroupRecord final : public ICoordListUsingItemGroup {
    public:
        // Runs while the CoordList is still being constructed, when members declared after the
        // record do not exist yet. It may therefore store the reference but must not use the
        // owner.
        explicit UsingItemGroupRecord(CoordList& owner) : owner(owner) {}
        void SetEquipItems(const std::vector<std::string>& ids) override;
        std::vector<std::string> itemIds;
        // A reference member cannot be reseated, so the record, and with it the screen, has no
        // default copy assignment. The record belongs to one screen for life.
        CoordList& owner;
    };

    void PrepareOnOpen();
    void ForwardSideMenus();
    void ForwardThemeList();
    void SetThemeListShown(bool show);
    void ToggleFilterBar();
    void SetListHeights(float height);
    void SetPaddingTop(float top);
    void OnHeaderRectChanged();
    void SetAdjustButton(pb::ItemCategory category, bool isChanged);
    void MoveDown(Engine::RectTransform* rect, float by);
    static std::string CategoryName(pb::ItemCategory category);

    GetElement getElement;
    UsingItemGroupRecord usingItemGroup{*this};
    // Starts at None, so a subscriber that arrives before a category is chosen has a defined value
    // to read.
    Engine::Rx::ReactiveProperty<pb::ItemCategory> categoryRp{pb::ITEM_CATEGORY_NONE};
    std::vector<CategoryListItemData> categoryList;
    // Value-initialised, so it reads as the enum's zero value instead of an indeterminate one
    // until a category is stored. The same holds for currentCategory.
    pb::ItemCategory shownCategory = pb::ItemCategory{};
    pb::ItemCategory currentCategory = pb::ItemCategory{};
    bool isCollab = false;
    bool isHideSideMenu = false;
    bool bgLight = true;
    float currentBgHeight = 0;
    float defaultListHeight = 0;
    std::int32_t listCount = 0;
    // -1 lies outside the 0 to 1 range of a normalised scroll position, so it cannot be confused
    // with a real one; CoordListLayout::UpdateList leaves the scroll alone for a negative value.
    float listScrollPos = -1;
    std::int32_t headerRelayouts = 0;
    // The animation handles are members so that a later call can still reach an animation started
    // by an earlier one. The adjust button has its own handle and can be handled apart from the
    // others.
    Engine::Sequence sequence;
    Engine::Tween tweener;
    Engine::Sequence adjustButtonAnim;
    // Declared last and so destroyed first, while the subjects and state above still exist for
    // anything a subscription refers to.
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
