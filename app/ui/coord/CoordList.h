#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/view/ICoordList.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The item list screen of the outfit editor ("UI/Coord/CoordList", CoordList 48). The back key
// sends Close.
class CoordList final : public CoordViewBase, public ICoordList {
public:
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
    Engine::Rx::Subject<std::vector<std::string>> onViewItemSubject;
    // The height of the tab bar area.
    float listSize = 560;

    CoordList();
    ~CoordList() override;

    void SetupList(GetElement getElement, bool isCollab) override;
    void SetupFilter(bool isOn, const std::string& sortText, const std::string& rarityText,
                     const std::string& searchText) override;
    void SetupCategory(const std::vector<std::pair<pb::ItemCategory, CategoryListItem::BadgeType>>& badges,
                       std::function<std::int32_t(pb::ItemCategory)> countByCategory) override;
    void ChangeCategory(pb::ItemType itemType, pb::ItemCategory category) override;
    void SelectCategory(pb::ItemCategory category) override { Record("SelectCategory", category); }
    void ShowAvatarChangeButton(bool show) override { Record("ShowAvatarChangeButton", show); }
    void SetAvatarChangeButtonIcon(std::shared_ptr<Engine::Texture> texture) override;
    void HideMenuButton() override { Record("HideMenuButton"); }
    void SetActiveCloseButton(bool active) override { Record("SetActiveCloseButton", active); }
    void SetBgLight(bool isLight) override;
    float GetListSize() const override { return listSize; }
    void ChangeShowRoomIcon(bool show) override { Record("ChangeShowRoomIcon", show); }
    void ChangeShowAvatarIcon(bool show) override { Record("ChangeShowAvatarIcon", show); }
    void UpdateList(std::int32_t count, float position) override;
    float GetScrollPos() const override { return scrollPos; }
    void ScrollTop() override;
    void ShowThemeList(bool show) override { Record("ShowThemeList", show); }
    void CreateThemeList(const Themes& themes, std::int32_t row) override;
    void ReloadThemeList(const Themes& themes, std::int32_t row) override;
    void SetCategoryLabel(bool show) override { Record("SetCategoryLabel", show); }
    void SetCategoryText(const std::string& text) override { Record("SetCategoryText", text); }
    void SetFilterInteractable(pb::ItemCategory category) override { Record("SetFilterInteractable", category); }
    void SetButtonEffect(pb::ItemCategory category, pb::ItemType itemType, bool isChanged) override;
    void OnSideMenuEnable(bool enable, pb::ItemCategory category, bool isChanged) override;
    void SetItemList(const std::vector<std::string>& itemIds, pb::ItemCategory category, bool isAnimation,
                     const std::string& forceInAnimateId, OnItemDelete onDelete) override;
    std::pair<std::string, std::string> GetChangeItemIdPair(std::int32_t from, std::int32_t to) const override;
    void ChangeItemListOrder(const std::string& itemId1, const std::string& itemId2) override;
    void SetRentalItem(const RentalItems& rentalItems, pb::ItemCategory category, OnItemSelect onSelect) override;
    void HideRentalItem() override { Record("HideRentalItem"); }
    void SetRentalItemFrame(const RentalItems& rentalItems) override;
    void SetUsingItem(const std::vector<CoordListUsingItemGroup::ItemData>& usingItems, pb::ItemCategory category,
                      OnItemSelect onSelect) override;
    void HideUsingItem() override { Record("HideUsingItem"); }
    void SetItemName(const std::string& text) override { Record("SetItemName", text); }
    void ShowAvatarName(const std::string& text) override;
    void SetHistoryButton(bool canUndo, bool canRedo) override { Record("SetHistoryButton", canUndo, canRedo); }
    void AdjustBgHeight(float height) override;
    void ResetBgHeight() override;
    ICoordListUsingItemGroup& UsingItemGroup() override { return usingItemGroup; }

    Engine::Rx::Observable<std::pair<std::string, bool>> SelectObservable() override { return selectSubject; }
    Engine::Rx::Observable<std::int32_t> IndexObservable() override { return indexSubject; }
    Engine::Rx::Observable<pb::ItemCategory> CategoryObservable() override { return categorySubject; }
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

    // What the screen shows now.
    pb::ItemCategory CurrentCategory() const { return currentCategory; }
    bool BgLight() const { return bgLight; }
    float BgHeight() const { return bgHeight; }
    const std::vector<std::string>& EquipItemIds() const { return usingItemGroup.itemIds; }
    const GetElement& Element() const { return getElement; }

private:
    class UsingItemGroupRecord final : public ICoordListUsingItemGroup {
    public:
        void SetEquipItems(const std::vector<std::string>& ids) override { itemIds = ids; }
        std::vector<std::string> itemIds;
    };

    void ShowLabel(const std::string& text);

    GetElement getElement;
    UsingItemGroupRecord usingItemGroup;
    std::vector<std::string> sideItemIds;
    pb::ItemCategory currentCategory = pb::ItemCategory{};
    float scrollPos = 1;
    bool bgLight = true;
    float bgHeight = 0;
};

}  // namespace Tamsine::UI
